/*
 * Carries one edit from its arguments to an exit status: the arguments are parsed, help and
 * version are answered at once, and an edit runs inside run_guarded. The edit enters the league
 * folder, takes the lock, reads the index, has the whole plan worked out in memory and only then
 * writes it. Planning and writing share the working directory and the global team index, so those
 * steps must keep their order. A refusal or a dry run returns before write_edit is reached.
 */
#include "edit_tool/edit_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/run_guard.h"
#include "base/league_files.h"
#include "base/utf8.h"
#include "edit_tool/edit_args.h"
#include "edit_tool/edit_plan.h"
#include "edit_tool/edit_write.h"
#include "model/globals.h"
#include "store/league_lock.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"

namespace dugout {

namespace {

constexpr char kTool[] = "dugout-edit: ";

std::string changes_text(const EditPlan& plan) {
  std::string text;
  for (const Change& change : plan.changes)
    text += change.where + "\n  before: " + change.before + "\n  after:  " + change.after + "\n";
  return text;
}

// Names the files in the order write_edit takes them: team files, games file, index.
std::string files_text(const EditPlan& plan) {
  std::string files;
  for (const TeamGames& games : plan.teams)
    if (games.changed) files += (files.empty() ? "" : ", ") + data_file_name(games.slot);
  if (plan.schedule) files += (files.empty() ? "" : ", ") + std::string(kGamesFile);
  if (plan.index_changed) files += (files.empty() ? "" : ", ") + std::string(kIndexFile);
  return files;
}

int run(const EditRequest& request, std::string& out, std::string& err) {
  // The folder is entered first because the journal, index and data files are all opened by bare
  // name.
  if (!request.folder.empty() && ::chdir(request.folder.c_str()) != 0) {
    err += kTool + std::string("cannot open the league folder ") + printable_input(request.folder) + ": " +
           std::strerror(errno) + "; nothing was changed\n";
    return kEditFailed;
  }
  reset_globals();
  // The edit rebuilds whole files from what it read: no other copy may
  // save in between, so it holds the lock from before the first read.
  lock_league();
  if (::access(kDeletionJournal, F_OK) == 0) {
    err += std::string(kTool) +
           "a team deletion in this folder was cut short; start dugout here once to finish it; nothing was changed\n";
    return kEditFailed;
  }
  const int teams = read_league_index();
  EditPlan plan;
  try {
    plan = plan_edit(request, teams);
  } catch (const EditRefused& refused) {
    err += kTool + std::string(refused.what()) + "; nothing was changed\n";
    return kEditFailed;
  }
  out += changes_text(plan);
  // A dry run has gone through the same planning and refusals; a renamed team stands only in the
  // index in memory, which is dropped unsaved.
  if (request.dry_run) {
    out += "would change " + files_text(plan) + "; nothing was changed (--dry-run)\n";
    return kEditOk;
  }
  // A kept tail is a warning only: the exit status stays kEditOk.
  write_edit(plan, [&](const std::string& file, const std::string& bad) {
    err += std::string(kTool) + "warning: " + file + " ended in bytes that are not a whole game; they are kept in " +
           bad + "\n";
  });
  out += "changed " + files_text(plan) + "\n";
  return kEditOk;
}

}  // namespace

int run_edit(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const ParsedEditArgs parsed = parse_edit_args(args);
  if (!parsed.request) {
    err = std::string(kTool) + printable_input(parsed.error) + "\nTry 'dugout-edit --help'.\n";
    return kEditUsage;
  }
  const EditRequest& request = *parsed.request;
  if (request.command == EditCommand::kHelp) {
    out = kEditUsageText;
    return kEditOk;
  }
  if (request.command == EditCommand::kVersion) {
    out = "dugout-edit " DUGOUT_VERSION "\n";
    return kEditOk;
  }
  // run adds the changes to out before it writes, so the guard is handed a way to take that text
  // back.
  const RunGuard guard{"dugout-edit", [&out] { out.clear(); }, {}};
  return run_guarded(guard, err, [&] { return run(request, out, err); });
}

}  // namespace dugout
