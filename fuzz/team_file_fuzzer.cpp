// A team data file's bytes through everything that reads one: the snapshot
// load and save, the season totals, pitcher packing, the team and league
// sorts and the report pages (season lists, team and league leaders, a box
// score). Nothing may crash or hang, and a save must
// leave a file of whole records that keeps every whole record it had.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/fatal.h"
#include "console/console.h"
#include "dialogs/page_loads.h"
#include "fuzz_folder.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "screens/league_leaders.h"
#include "reports/pack_data.h"
#include "screens/report_page.h"
#include "screens/roster_reports.h"
#include "screens/team_leaders.h"
#include "store/snapshot.h"

using namespace dugout;

namespace {

constexpr long kRecordSize = 4715;

void set_league() {
  reset_globals();
  name_copy(context.team_index[0], "FUZZ");
  name_copy(context.team_index[1], "COPY");
}

// Enough keys to page through every report and answer any notice.
void fresh_console() { console_init(std::make_unique<ScriptedTerminal>(std::string(64, ' '))); }

template <typename Step>
void guarded(Step step) {
  try {
    step();
  } catch (const InputEnded&) {
  } catch (const FatalError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size > 40 * kRecordSize) return -1;
  enter_empty_league();
  put_file("index.sta", nullptr, 0);
  put_file("tempd.sta", nullptr, 0);
  put_file("team00.sta", bytes, size);
  put_file("team01.sta", bytes, size);
  const long whole_records = static_cast<long>(size) / kRecordSize;
  const int sort_column = size ? bytes[0] % kStats : 0;

  for (int list_kind = 0; list_kind < 2; ++list_kind) {
    set_league();
    fresh_console();
    name_copy(context.team_name, "FUZZ");
    guarded([list_kind] {
      load_total_data();
      if (list_kind) pack_data(current_page);
      list({list_kind_of(list_kind), false, false});
    });

    const int column = list_kind ? 11 + sort_column % 5 : sort_column % 11;
    set_league();
    fresh_console();
    name_copy(context.team_name, "FUZZ");
    flags.flag_list = list_kind;
    flags.flag_sort = column;
    guarded([list_kind] {
      sort_data();
      list({list_kind_of(list_kind), false, false});
    });

    set_league();
    fresh_console();
    flags.flag_list = list_kind;
    flags.flag_sort = column;
    guarded([list_kind] {
      league_sort();
      list({list_kind_of(list_kind), true, false});
    });
  }

  // A box score and a save of the date of the first record (or a new date).
  set_league();
  fresh_console();
  name_copy(context.team_name, "FUZZ");
  char date[kNameSize] = "1/1/99";
  if (size >= 15) std::memcpy(date, bytes, kNameSize - 1);
  name_copy(context.enter_date, name_text(date));
  if (context.enter_date[0] == '\0') name_copy(context.enter_date, "1/1/99");
  guarded([] {
    load_data();
    list({kHittingList, false, true});
    name_copy(current_page.name[0], "FUZZER");
    save_data();
  });
  long after = file_length("team00.sta");
  if (after >= 0 && (after % kRecordSize != 0 || after / kRecordSize < whole_records)) std::abort();
  return 0;
}
