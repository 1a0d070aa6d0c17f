#include "report_tool/backup.h"

#include "base/utf8.h"
#include "store/atomic_file.h"
#include "store/backup_format.h"

namespace dugout {

int write_league_backup(const std::string& target, bool force, StreamOutput& out, std::string& err) {
  std::vector<Uncarried> uncarried;
  const BackupLeague league = gather_backup(uncarried);
  for (const Uncarried& gap : uncarried)
    err += "dugout-report: " + gap.file + (gap.where.empty() ? "" : ": " + gap.where) + ": " + gap.what +
           "; the backup cannot carry it\n";
  if (!uncarried.empty() && !force) {
    err += "dugout-report: no backup was written (--force writes it without what it cannot carry)\n";
    return 1;
  }
  const std::string text = backup_text(league);
  if (target == "-") {
    out.append(text);
    return 0;
  }
  const std::string shown = printable_input(target);
  AtomicFile file(target, "cannot write the backup " + shown + "\n", "cannot write the backup " + shown + "\n");
  file.write(text.data(), text.size());
  file.commit();
  std::size_t teams = 0, games = 0;
  for (int slot = 0; slot < static_cast<int>(league.index.size()); ++slot) {
    teams += !league.index[slot].empty();
    games += league.records[slot].size();
  }
  out.append("backup of " + std::to_string(teams) + (teams == 1 ? " team, " : " teams, ") + std::to_string(games) +
             (games == 1 ? " game" : " games") + " written to " + shown + "\n");
  return 0;
}

}  // namespace dugout
