#include "powercut/recorder.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "support/external_program.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace dugout::powercut {
namespace {

// Big enough for the largest single write the programs make (the store
// writes in 64 KiB blocks), so that strace never shortens one.
constexpr int kStringLimit = 1 << 20;
constexpr int kRunTimeoutMs = 30000;

std::string first_difference(const FolderImage& want, const FolderImage& got) {
  // `want` is the folder on disk, `got` the replay.
  for (const auto& [name, bytes] : want) {
    const auto found = got.find(name);
    if (found == got.end()) return name + " is missing from the replay";
    if (found->second != bytes)
      return name + " differs: " + std::to_string(found->second.size()) + " bytes replayed, " +
             std::to_string(bytes.size()) + " on disk";
  }
  for (const auto& entry : got)
    if (!want.count(entry.first)) return entry.first + " is in the replay but not on disk";
  return "";
}

}  // namespace

FolderImage replay(const StartingFolder& before, const std::vector<FileOp>& ops) {
  FolderState state(before);
  for (const FileOp& op : ops) state.apply(op);
  return state.image();
}

std::string unexplained(const StartingFolder& before, const std::vector<FileOp>& ops, const FolderImage& after) {
  return first_difference(after, replay(before, ops));
}

namespace {

RecordedRun record_once(const std::string& canonical, const FolderImage& start, const std::vector<std::string>& command,
                        const std::string& keys, const std::string& trace_file, const std::vector<std::string>& faults) {
  RecordedRun run;
  run.before = starting_folder(start);
  // LeakSanitizer cannot work under ptrace and would end a sanitizer build's
  // run; the leak check stays with the start-ups in the crash states, which
  // run without strace.
  std::vector<std::string> args = {"-f", "-qq", "-yy", "-xx", "-s", std::to_string(kStringLimit),
                                   "-E", traced_sanitizer_options(), "-o", trace_file};
  args.insert(args.end(), faults.begin(), faults.end());
  args.push_back("--");
  args.insert(args.end(), command.begin(), command.end());
  const ChildResult result = run_piped(canonical, args, keys, kRunTimeoutMs, program_on_path("strace"));
  run.status = result.status;
  run.errors = result.err;
  if (result.err.starts_with("strace: ") || result.err.find("\nstrace: ") != std::string::npos)
    throw TraceError("strace could not trace the program: " + result.err);
  run.recording = parse_strace(read_file(trace_file), canonical, run.before);
  run.after = read_folder(canonical);
  if (run.recording.ops.empty())
    throw TraceError("the recorder saw no call on the league folder (status " + std::to_string(run.status) +
                     "): nothing to build crash states from");
  const std::string difference = unexplained(run.before, run.recording.ops, run.after);
  if (!difference.empty()) throw TraceError("the recorded calls do not explain the folder after the run: " + difference);
  return run;
}

}  // namespace

RecordedRun record_run(const std::string& folder, const std::vector<std::string>& command, const std::string& keys,
                       const std::string& trace_file, const std::vector<std::string>& faults) {
  const std::string canonical = fs::canonical(folder).string();
  const FolderImage start = read_folder(canonical);
  // strace writes the threads' calls in the order it sees them stop, which
  // can put a call on a descriptor before the end of the open that made it
  // in another thread. Such a trace says nothing of the program: the run is
  // recorded again from the same folder, a few times at most.
  for (int attempt = 1;; ++attempt) {
    try {
      return record_once(canonical, start, command, keys, trace_file, faults);
    } catch (const TraceError& error) {
      if (attempt == 3 || !std::string_view(error.what()).starts_with("a descriptor on the league folder opened unseen"))
        throw;
      lay_out(start, canonical);
    }
  }
}

}  // namespace dugout::powercut
