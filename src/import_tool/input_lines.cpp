#include "import_tool/input_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/thread_pool.h"
#include "import_tool/csv_reader.h"
#include "import_tool/import_line.h"
#include "model/name_field.h"

namespace dugout {

namespace {

// The records after the header, each read into `line` (the line read
// before: a field that repeats the last is not read again) and handed to
// `sink`: each record, each problem, each checked line and each record
// broken as CSV.
template <class Sink>
void read_records(CsvReader& reader, const ColumnMap& columns, ImportLine& line, Sink& sink) {
  CsvRecord record;
  std::vector<LineProblem> found;
  while (reader.next(record)) {
    sink.record();
    const auto at = static_cast<std::uint32_t>(record.line);
    if (!record.error.empty()) {
      const std::string column = record.error_field < columns.headings.size() ? columns.headings[record.error_field] : "";
      sink.problem(at, column, record.error);
      sink.broken_record();
      continue;
    }
    // A row of empty fields is what a spreadsheet leaves below its table.
    if (std::all_of(record.fields.begin(), record.fields.end(), [](std::string_view field) { return field.empty(); }))
      continue;
    found.clear();
    if (read_line(record, columns, line, found)) sink.line(line, at);
    for (const LineProblem& problem : found) sink.problem(at, problem.column, problem.what);
  }
}

// Records straight into the plan and the problems.
struct IntoPlan {
  ImportPlan& plan;
  ProblemList& problems;
  ProgressLine& progress;
  std::uint32_t source;
  long records = 0;
  void record() { progress.lines_read(++records); }
  void problem(std::uint32_t at, const std::string& column, const std::string& what) {
    problems.add({source, at}, column, what);
  }
  void line(const ImportLine& line, std::uint32_t at) { plan.add(line, {source, at}); }
  void broken_record() {}
};

// What one part of the input gave, its lines counted from 1 at its start.
// Its lines are kept as the spool keeps them, and the team, date and game
// id that the lines of a game share once for them all.
struct PartLines {
  using Line = GivenLine;  // its game: the index of its fields in `games`
  struct Problem {
    std::uint32_t at;
    std::string column, what;
  };
  std::vector<std::array<std::string, 3>> games;  // team, date, game id
  std::vector<Line> lines;
  std::vector<Problem> problems;  // those that may be told
  std::size_t untold = 0;         // the rest, counted
  long records = 0;
  long lines_spanned = 0;
  // A record of the part was broken as CSV: the part may end inside a
  // quoted field, and the next part not start at a record.
  bool broken = false;
  std::exception_ptr failure;

  void record() { ++records; }
  void problem(std::uint32_t line, const std::string& column, const std::string& what) {
    if (problems.size() < ProblemList::kShownProblems) problems.push_back({line, column, what});
    else ++untold;
  }
  void line(const ImportLine& line, std::uint32_t at) {
    const std::array<std::string, 3>* last = games.empty() ? nullptr : &games.back();
    if (!last || (*last)[0] != line.team || (*last)[1] != line.date || (*last)[2] != line.game_id)
      games.push_back({line.team, line.date, line.game_id});
    Line& kept = lines.emplace_back(Line{spooled_line(line), static_cast<std::int8_t>(line.home)});
    kept.spooled.game = static_cast<std::uint32_t>(games.size() - 1);
    kept.spooled.line = at;
  }
  void broken_record() { broken = true; }
  // Empty again, its room kept.
  void clear() {
    games.clear();
    lines.clear();
    problems.clear();
    untold = 0;
    records = lines_spanned = 0;
    broken = false;
    failure = nullptr;
  }
};

// The start of the first line that begins at `from` or after it: the
// byte after the first LF from `from - 1` on, or `end`.
std::uint64_t line_start(int fd, std::uint64_t from, std::uint64_t end) {
  char bytes[4096];
  for (std::uint64_t at = from - 1; at < end;) {
    const long got = read_some_at(fd, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof bytes, end - at)), at);
    if (got <= 0) return end;
    if (const void* lf = std::memchr(bytes, '\n', static_cast<std::size_t>(got)))
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1;
    at += static_cast<std::uint64_t>(got);
  }
  return end;
}

// The parts of an input read by threads ahead of their turn, and taken
// into the plan in turn: at most a few parts' lines are held at once.
class PartReading {
 public:
  // `block`: the reads of a part, each of at most so many bytes.
  PartReading(int fd, const std::string& name, const ColumnMap& columns, std::vector<CsvReader::Part> parts,
              std::size_t ahead, std::size_t block)
      : fd_(fd), name_(name), columns_(columns), ahead_(ahead), block_(block) {
    for (const CsvReader::Part& part : parts) parts_.push_back({part, {}, false});
  }
  std::size_t size() const { return parts_.size(); }
  const CsvReader::Part& range(std::size_t k) const { return parts_[k].range; }

  // A thread's work: parts in turn while any is left and not too far ahead
  // of the one taken into the plan. On the calling thread itself (a thread
  // that could not be started) it takes none it would wait for.
  void read_beside(std::thread::id caller) {
    std::unique_ptr<CsvReader> reader;
    const bool beside = std::this_thread::get_id() != caller;
    std::unique_lock<std::mutex> lock(mutex_);
    beside_ += beside;
    for (;;) {
      if (!beside && !may_take()) break;
      room_.wait(lock, [this] { return stopped_ || next_ == parts_.size() || may_take(); });
      if (stopped_ || next_ == parts_.size()) break;
      const std::size_t k = next_++;
      lock.unlock();
      read_part(k, reader);
      lock.lock();
    }
    beside_ -= beside;
    read_.notify_one();
  }

  // Part k's lines once read, read here when no thread is left to take
  // it (the calling thread has the plan to fill, which the threads wait
  // for); the part is the caller's until release().
  PartLines& wait_for(std::size_t k) {
    std::unique_lock<std::mutex> lock(mutex_);
    read_.wait(lock, [&] { return parts_[k].done || (next_ == k && beside_ == 0); });
    if (!parts_[k].done) {
      ++next_;
      lock.unlock();
      read_part(k, reader_);
      lock.lock();
    }
    return parts_[k].lines;
  }
  // Part k is in the plan: its room goes to a later part.
  void release(std::size_t k) {
    const std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(parts_[k].lines));
    merged_ = k + 1;
    room_.notify_all();
  }
  void stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    room_.notify_all();
  }

 private:
  struct Part {
    CsvReader::Part range;
    PartLines lines;
    bool done;
  };
  bool may_take() const { return next_ < parts_.size() && next_ < merged_ + ahead_; }
  // Reads part k with `reader` (made on first use: one buffer a thread),
  // into the room of a part already taken into the plan where there is one.
  void read_part(std::size_t k, std::unique_ptr<CsvReader>& reader) {
    PartLines lines;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!spare_.empty()) {
        lines = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    lines.clear();
    // Room for the lines of a part of lines of 32 bytes at once: a thread's
    // heap that grows a little at a time stops every other thread each time.
    lines.lines.reserve((parts_[k].range.end - parts_[k].range.begin) / 32);
    try {
      CsvReader::Part counted = parts_[k].range;
      counted.line = 1;
      if (reader) reader->start_part(counted);
      else reader = std::make_unique<CsvReader>(fd_, name_, counted, block_);
      ImportLine line;
      read_records(*reader, columns_, line, lines);
      lines.lines_spanned = reader->line() - 1;
    } catch (...) {
      lines.failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    parts_[k].lines = std::move(lines);
    parts_[k].done = true;
    read_.notify_one();
  }

  int fd_;
  const std::string& name_;
  const ColumnMap& columns_;
  std::size_t ahead_;
  std::size_t block_;
  std::vector<Part> parts_;
  std::mutex mutex_;
  std::condition_variable room_;  // for a part to take, to the threads
  std::condition_variable read_;  // for a part read, to the calling thread
  std::size_t next_ = 0, merged_ = 0;
  std::size_t beside_ = 0;  // threads reading beside the calling thread
  bool stopped_ = false;
  std::vector<PartLines> spare_;
  std::unique_ptr<CsvReader> reader_;  // the calling thread's
};

// The parts of bytes [begin, end) of the file, each from a line's start.
std::vector<CsvReader::Part> parts_of(int fd, std::uint64_t begin, std::uint64_t end, long line, char separator,
                                      std::size_t part_size) {
  std::vector<CsvReader::Part> parts{{begin, end, line, separator}};
  for (std::uint64_t nominal = begin + part_size; nominal < end; nominal += part_size) {
    const std::uint64_t start = line_start(fd, nominal, end);
    if (start >= end) break;
    if (start <= parts.back().begin) continue;
    parts.back().end = start;
    parts.push_back({start, end, 0, separator});
  }
  return parts;
}

// The records after the header, in parts side by side where the input is
// a file long enough; `start` is the file's offset where `reader` began.
void read_lines(int fd, off_t start, CsvReader& reader, const ColumnMap& columns, IntoPlan& sink,
                std::size_t part_size) {
  ImportLine line;
  struct stat facts;
  const bool file = start >= 0 && ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
  const std::uint64_t begin = static_cast<std::uint64_t>(start) + reader.taken();
  const std::uint64_t end = file ? static_cast<std::uint64_t>(facts.st_size) : 0;
  if (!file || end <= begin + part_size) {
    read_records(reader, columns, line, sink);
    return;
  }
  std::vector<CsvReader::Part> parts = parts_of(fd, begin, end, reader.line(), reader.separator(), part_size);
  // Each part's reading is a thread's work of a few milliseconds.
  constexpr int kMostReaders = 8;
  const int workers = worker_count(kMostReaders, static_cast<int>(parts.size()));
  if (workers == 1) {
    read_records(reader, columns, line, sink);
    return;
  }
  const std::string& name = sink.plan.sources[sink.source];
  // A part is read in one or two reads, and the threads keep at most one
  // part each beyond those being read.
  PartReading reading(fd, name, columns, std::move(parts), 2 * static_cast<std::size_t>(workers),
                      std::max(part_size, CsvReader::kBlockSize / 4));
  std::vector<SideJob> beside(static_cast<std::size_t>(workers - 1));
  // The threads read into `reading`: they are ended and joined before it goes.
  struct Joined {
    PartReading& reading;
    std::vector<SideJob>& beside;
    ~Joined() {
      reading.stop();
      (void)wait_for_all(beside);
    }
  } joined{reading, beside};
  const std::thread::id caller = std::this_thread::get_id();
  for (SideJob& job : beside) job.start([&reading, caller] { reading.read_beside(caller); });
  long first_line = reading.range(0).line;
  for (std::size_t k = 0; k < reading.size(); ++k) {
    PartLines& part = reading.wait_for(k);
    if (part.failure) std::rethrow_exception(part.failure);
    // A part that may not begin at a record: the rest of the input is
    // read from its start in one run, as one reading would.
    if (part.broken && k + 1 < reading.size()) {
      reading.stop();
      CsvReader::Part rest = reading.range(k);
      rest.end = end;
      rest.line = first_line;
      CsvReader rest_reader(fd, name, rest);
      read_records(rest_reader, columns, line, sink);
      return;
    }
    const auto shift = static_cast<std::uint32_t>(first_line - 1);
    for (long r = 0; r < part.records; ++r) sink.record();
    for (const PartLines::Problem& problem : part.problems)
      sink.problem(problem.at + shift, problem.column, problem.what);
    sink.problems.add_untold(part.untold);
    // The lines of each game, given one after another, go in together.
    const std::span<const GivenLine> lines = part.lines;
    for (std::size_t i = 0, next = 0; i < lines.size(); i = next) {
      const std::uint32_t game = lines[i].spooled.game;
      while (next < lines.size() && lines[next].spooled.game == game) ++next;
      const std::array<std::string, 3>& fields = part.games[game];
      sink.plan.add({fields[0], fields[1], fields[2]}, lines.subspan(i, next - i), sink.source, shift);
    }
    first_line += part.lines_spanned;
    reading.release(k);
  }
}

}  // namespace

void read_input(int fd, std::uint32_t source, ImportPlan& plan, ProblemList& problems, ProblemList& warnings,
                ProgressLine& progress, std::size_t part_size) {
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  CsvReader reader(fd, plan.sources[source]);
  CsvRecord record;
  auto at = [&] { return LineRef{source, static_cast<std::uint32_t>(record.line)}; };
  if (!reader.next(record)) {
    problems.add({source, 1}, "", "the input is empty: a header line naming the columns is needed");
    return;
  }
  std::vector<LineProblem> found;
  const ColumnMap columns = map_columns(record.fields, found);
  // A broken header's columns are no columns: the break alone is told.
  if (!record.error.empty()) found = {{"", record.error}};
  for (const LineProblem& problem : found) problems.add(at(), problem.column, problem.what);
  // Without its columns no line can be read; the next input still is.
  if (!found.empty()) return;
  for (const std::string& unread : columns.unread) warnings.add(at(), "", unread);
  if (reader.separator() != ',')
    warnings.add(at(), "", std::string("the fields are separated by ") +
                               (reader.separator() == ';' ? "semicolons" : "tabs") + ", as the header line has them");
  const std::uint64_t lines_before = plan.lines;
  const std::size_t problems_before = problems.count();
  IntoPlan sink{plan, problems, progress, source};
  read_lines(fd, start, reader, columns, sink, part_size);
  // A header alone stores nothing, which is never what was meant (a file
  // whose line ends were not read as such looks like that too).
  if (plan.lines == lines_before && problems.count() == problems_before)
    problems.add({source, 1}, "", "the input holds a header line and no game line after it");
}

}  // namespace dugout
