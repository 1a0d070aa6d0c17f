// `dugout-report site DIR`: the league's web site written into a folder
// beside DIR and put in DIR's place in one step, so a web server serving
// DIR never serves half a site. DIR is never the league's folder, and a
// folder that is neither empty nor an earlier site is left alone.
#pragma once

#include <string>

namespace dugout {

// The site of the league in the working directory (the league's folder)
// into `target`, an absolute path, whose missing parent folders are made
// as mkdir -p makes them. The league's name is `title`; where it is empty,
// the one an earlier site in `target` was given (its mark keeps it), else
// `otherwise`. Returns the line for standard output; throws FatalError with
// a message in plain words.
std::string write_league_site(const std::string& target, const std::string& title, const std::string& otherwise,
                              int teams);

}  // namespace dugout
