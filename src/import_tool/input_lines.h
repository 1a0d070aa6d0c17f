// The game lines of one input into the plan: the header's columns, then
// every line checked and added, each broken or wrong line a problem. A
// long file is read in parts by several threads at once and each part's
// lines and problems are taken into the plan in input order, so that the
// plan and the messages are those of one reading from the start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "import_tool/import_plan.h"
#include "import_tool/problem_list.h"
#include "import_tool/progress_line.h"

namespace dugout {

// Some 1,600 lines of a season's file: parts enough to share a season
// among the threads, few enough that each is worth a thread's start.
inline constexpr std::size_t kInputPartSize = 128 * 1024;

// Reads the input `fd` (plan.sources[source] in messages) into the plan.
// Its parts of `part_size` bytes are read by as many threads as
// worker_count gives; a stream, or a file of one part, is read in one run.
void read_input(int fd, std::uint32_t source, ImportPlan& plan, ProblemList& problems, ProblemList& warnings,
                ProgressLine& progress, std::size_t part_size = kInputPartSize);

}  // namespace dugout
