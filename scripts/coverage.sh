#!/bin/sh
# How much of the program's code the tests run, room by room: a build of its
# own (build-coverage/, gcc's --coverage, the program's code at -O0), every
# test not labelled slow, and gcovr's report of src/. Each file's lines and
# branches: build-coverage/coverage/index.html; one line per room here.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" --test
dir="$here/build-coverage"
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DDUGOUT_COVERAGE=ON -DDUGOUT_TESTS=ON -DDUGOUT_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"
find "$dir" -name '*.gcda' -delete
# The counts are written when a program ends; their complaints would be
# taken for the program's own on standard error. One run as another user
# cannot write them at all and says so: the Faults tests that compare all
# of standard error fail in this build alone, and the report is made all
# the same.
# A program run under a file-size limit (a full disk) would cut short the
# count files it writes, losing every count in them: those tests are left
# out here, and the disk-full paths they take show as not run.
full_disk='FullDisk|IndexThatCannotBeWrittenStaysWhole|AFailedWriteLeavesTheOldSite'
GCOV_ERROR_FILE=/dev/null DUGOUT_TEST_PROGRAMS_REQUIRED=1 ctest --test-dir "$dir" -j "$(nproc)" -LE slow -E "$full_disk" \
  >"$dir/coverage-tests.log" 2>&1 || sed -n '/tests failed out of/p; /The following tests FAILED/,/Errors while/p' "$dir/coverage-tests.log"
mkdir -p "$dir/coverage"
gcovr --root "$here" --object-directory "$dir" --filter "$here/src/" -j "$(nproc)" \
  --html-details "$dir/coverage/index.html" --json-summary "$dir/coverage/summary.json" >/dev/null
python3 - "$dir/coverage/summary.json" <<'PY'
import collections, json, sys
rooms = collections.defaultdict(lambda: [0, 0])
for f in json.load(open(sys.argv[1]))["files"]:
    # A header is named by the path it was included through: a room's include root.
    parts = f["filename"].split("/")
    room = parts[parts.index("rooms") + 1] if "rooms" in parts else parts[1]
    rooms[room][0] += f["line_covered"]
    rooms[room][1] += f["line_total"]
print("%-16s %7s %7s %6s" % ("room", "lines", "run", "cover"))
for room, (run, total) in sorted(rooms.items()):
    print("%-16s %7d %7d %5.1f%%" % ("src/" + room, total, run, 100.0 * run / total))
run, total = (sum(v[i] for v in rooms.values()) for i in (0, 1))
print("%-16s %7d %7d %5.1f%%" % ("all", total, run, 100.0 * run / total))
PY
