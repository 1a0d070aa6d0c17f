#include "store/league_games.h"

#include <algorithm>
#include <utility>

#include "base/fatal.h"
#include "model/game_date.h"
#include "model/name_field.h"
#include "store/index.h"
#include "store/league_reader.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

// Records read at once in a pass through the file: the size of a plain
// read of it (RecordReader's).
constexpr std::size_t kRecordsAhead = RecordReader::kReadSize / kRecordSize + 1;

}  // namespace

void decode_game(const unsigned char* record, StoredGame& game) {
  game.date.assign(record_date(record));
  std::size_t used = 0;
  for (int r = 0; r < kRows; ++r) {
    const std::string_view player = field_text(record, name_offset(r));
    if (player == kEmptyMark) continue;
    if (used == game.lines.size()) game.lines.emplace_back();
    StoredLine& line = game.lines[used++];
    line.name.assign(player);
    line.position.assign(field_text(record, position_offset(r)));
    for (int c = 0; c < kStats; ++c) line.values[c] = get_f32_le(record + stat_offset(r, c));
  }
  game.lines.resize(used);
}

std::vector<std::size_t> calendar_order(const std::vector<std::string_view>& dates) {
  // A game typed after later ones (a make-up game) is stored after them;
  // listed by day, its line and the sums to each date come where they fall.
  std::vector<std::pair<long, std::size_t>> keyed;
  std::vector<std::size_t> order(dates.size());
  for (std::size_t g = 0; g < dates.size(); ++g) {
    order[g] = g;
    long day = 0;
    if (calendar_day(dates[g], day)) keyed.push_back({day, g});
  }
  if (keyed.size() < dates.size()) return order;
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t g = 0; g < keyed.size(); ++g) order[g] = keyed[g].second;
  return order;
}

GameReadAhead::GameReadAhead() : bytes_(new unsigned char[kRecordsAhead * kRecordSize]) {}

GameReadAhead::~GameReadAhead() = default;

TeamGameFile::TeamGameFile(int slot) : slot_(slot) {
  require_team_file(slot);
  file_ = open_for_reading(data_file_name(slot));
  if (!file_.is_open() || !is_regular_file(file_)) fail();
  records_ = file_facts(file_).size / kRecordSize;
  // The dates first, for the order; the games are read again as asked for.
  GameReadAhead ahead;
  std::vector<std::string> dates(records_);
  for (std::size_t n = 0; n < records_; ++n) dates[n].assign(record_date(record(n, ahead)));
  const std::vector<std::size_t> order = calendar_order({dates.begin(), dates.end()});
  order_.assign(order.begin(), order.end());
}

void TeamGameFile::fail() const {
  throw LeagueReadError("cannot read " + data_file_name(slot_) + team_note(slot_));
}

const unsigned char* TeamGameFile::record(std::size_t number, GameReadAhead& ahead) const {
  if (ahead.file_ != this || number < ahead.first_ || number >= ahead.first_ + ahead.held_) {
    // A read on from the last fills the buffer; one elsewhere (another
    // team's game of a date) takes its record alone.
    const bool onward = ahead.file_ == this && number == ahead.first_ + ahead.held_;
    const std::size_t count = std::min(onward || number == 0 ? kRecordsAhead : 1, records_ - number);
    ahead.file_ = nullptr;
    if (!read_all_at(file_.get(), ahead.bytes_.get(), count * kRecordSize, number * kRecordSize)) fail();
    ahead.file_ = this;
    ahead.first_ = number;
    ahead.held_ = count;
  }
  return ahead.bytes_.get() + (number - ahead.first_) * kRecordSize;
}

void TeamGameFile::read(std::size_t g, StoredGame& game, GameReadAhead& ahead) const {
  decode_game(record(order_[g], ahead), game);
}

}  // namespace dugout
