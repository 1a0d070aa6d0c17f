// The heap a benchmark's process holds, counted by replacing operator new
// and delete in the benchmark programs that link heap_count.cpp.
#pragma once

namespace heap_count {

long long in_use();
// The most in use since the last restart_peak().
long long peak();
void restart_peak();

}  // namespace heap_count
