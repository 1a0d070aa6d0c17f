// What a folder at the site's place holds, as the site writer sees it, and
// the one way it removes a folder: only an empty one or an earlier site.
#pragma once

#include <string>

namespace dugout {

// The file that marks a folder as a site of dugout-report, which a later
// run may replace.
inline constexpr char kSiteMark[] = ".dugout-site";

// The mark's line that keeps the league's name the site was given, so that
// a run without --title names the league as the one before did.
inline constexpr char kTitleLine[] = "title: ";

// The mark's line of `title`: a control byte and "\\" written as \xHH, so
// that the mark is text and the name comes back byte for byte.
std::string title_line(const std::string& title);
// The league's name in the mark of the site at `path`; "" when there is none.
std::string site_title(const std::string& path);

// A name the site writes: its mark, its pages and its stylesheet.
bool is_site_file(const std::string& name);

struct FolderLook {
  enum class Kind {
    kMissing,
    kEmpty,
    kSite,   // the mark and nothing but plain files of site_file names
    kOther,  // anything else: not a folder, or a folder with `entry` in it
  };
  Kind kind = Kind::kMissing;
  std::string entry;  // kOther: the first name that is no site's file ("" when `path` is no folder)
  int error = 0;      // an errno when the folder could not be read (then kOther)
};
FolderLook look_at(const std::string& path);

// Removes the folder `path`, which look_at found empty or a site: its pages
// first and flushed, its mark last, so that a folder with files and without
// the mark is never what a removal cut short, even by a power failure.
// False with errno set, and `failed` naming the file, when something could
// not be removed.
bool remove_site_folder(const std::string& path, std::string& failed);

// A path named in the site's messages, in quotes: its name is text, never
// a terminal control.
std::string quoted_path(const std::string& path);

// Whether `path` is the top of a mounted file system (a USB stick's, a
// bind mount's), which no rename can move or replace.
bool is_mount_root(const std::string& path);

}  // namespace dugout
