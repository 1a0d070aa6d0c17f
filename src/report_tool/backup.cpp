/*
 * Reads the league into a BackupSource, names what it cannot carry, then writes the backup to the
 * caller's stream or through a temporary file that takes the target's place on commit. The reading
 * comes first, so a refusal returns before a folder or file is made for the target.
 */
#include "report_tool/backup.h"

#include "base/utf8.h"
#include "report_tool/parent_folders.h"
#include "store/atomic_file.h"
#include "store/backup_format.h"

namespace dugout {

int write_league_backup(const std::string& target, bool force, StreamOutput& out, std::string& err) {
  std::vector<Uncarried> uncarried;
  BackupSource league(uncarried);
  for (const Uncarried& gap : uncarried)
    err += "dugout-report: " + gap.file + (gap.where.empty() ? "" : ": " + gap.where) + ": " + gap.what +
           "; the backup cannot carry it\n";
  if (!uncarried.empty() && !force) {
    err += "dugout-report: no backup was written (--force writes it without what it cannot carry)\n";
    return 1;
  }
  if (target == "-") {
    league.write(out);
    return 0;
  }
  const std::string shown = printable_input(target);
  make_parent_folders(target);
  // The user names the file anywhere: "FILE.tmp" beside it may be theirs.
  AtomicFile file(target, "cannot write the backup " + shown + "\n", "cannot write the backup " + shown + "\n",
                  TemporaryName::kUnique);
  StreamOutput into([&file](std::string_view bytes) { file.write(bytes.data(), bytes.size()); });
  league.write(into);
  // The stream may still hold the last bytes, so they must reach the file before commit puts it in
  // place; otherwise the backup would be cut short.
  into.flush();
  file.commit();
  const std::size_t teams = league.teams(), games = league.games();
  out.append("backup of " + std::to_string(teams) + (teams == 1 ? " team, " : " teams, ") + std::to_string(games) +
             (games == 1 ? " game" : " games") + " written to " + shown + "\n");
  return 0;
}

}  // namespace dugout
