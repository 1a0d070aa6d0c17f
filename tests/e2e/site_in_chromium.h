// A site in headless Chromium through the tests' own script
// (tests/e2e/browser/site_in_chromium.py), with axe-core, the accessibility
// checker, run on every page it opens: what it reports, and the rules of
// WCAG 2.0 and 2.1 at levels A and AA that a page breaks.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"
#include "support/external_program.h"

namespace dugout {

namespace site_in_chromium {

// axe-core as npm installs it beside the script's package.json; ./test
// (scripts/deps.sh --test) puts it there.
inline std::string axe_script() {
  return std::string(DUGOUT_SOURCE_DIR) + "/tests/e2e/browser/node_modules/axe-core/axe.min.js";
}

// In a test body: skips (or fails, as NEEDS_PROGRAM does) without
// Chromium, python3, jq or axe-core.
#define NEEDS_THE_SITE_IN_CHROMIUM()                                                              \
  do {                                                                                            \
    NEEDS_PROGRAM("chromium", "chromium");                                                        \
    NEEDS_PROGRAM("python3", "python3");                                                          \
    NEEDS_PROGRAM("jq", "jq");                                                                    \
    if (!file_exists(site_in_chromium::axe_script())) {                                           \
      const std::string why_ = "axe-core is not installed (scripts/deps.sh --test installs it)";  \
      if (std::getenv("DUGOUT_TEST_PROGRAMS_REQUIRED")) FAIL() << why_;                           \
      GTEST_SKIP() << why_;                                                                       \
    }                                                                                             \
  } while (0)

// The script on `site`, with `flags` (--one-of-each-kind, --page P,
// --crawl-only) and axe-core, its screenshots into `shots`: its JSON.
inline report_tool::Run see(const std::string& site, const std::string& shots, const std::vector<std::string>& flags) {
  std::vector<std::string> argv = {program_on_path("python3"),
                                   std::string(DUGOUT_SOURCE_DIR) + "/tests/e2e/browser/site_in_chromium.py",
                                   "--axe", axe_script()};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {program_on_path("chromium"), site, shots});
  return report_tool::run_program(argv, "", std::chrono::seconds(1800));
}

// The output of jq's `filter` on `json`.
inline std::string jq_text(const std::string& filter, const std::string& json) {
  const auto run = report_tool::jq(filter, json);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Each rule that axe found broken in the script's JSON `seen`, a line for
// each element that breaks it: "WIDTH PAGE: RULE (IMPACT) SELECTOR: HELP".
inline std::string axe_violations(const std::string& seen) {
  return jq_text(".crawl | to_entries[] | .key as $width | .value | to_entries[] | .key as $page | "
                 ".value.axe.violations[]? | .id as $id | .impact as $impact | .help as $help | .targets[] | "
                 "\"\\($width) \\($page): \\($id) (\\($impact)) \\(.): \\($help)\"",
                 seen);
}

// What axe found on each page the script opened, a line each: width,
// page, the rules that held, those broken and those it left undecided.
// Written to `results` beside the screenshots; every page was checked,
// and no rule was broken (each broken one listed by the elements that
// break it).
inline void expect_no_axe_violations(const std::string& seen, const std::filesystem::path& results) {
  write_file(results.string(),
             jq_text("[.crawl | to_entries[] | .key as $width | .value | to_entries[] | "
                     "[$width, .key, \"held \\(.value.axe.passes)\", "
                     "\"broken \\(.value.axe.violations | length)\\(.value.axe.violations | map(\" \" + .id) | add // \"\")\", "
                     "\"undecided \\(.value.axe.incomplete | length)\\(.value.axe.incomplete | map(\" \" + .) | add // \"\")\"]"
                     " | @tsv] | sort[]",
                     seen));
  EXPECT_EQ(jq_text("[.crawl[][] | select((.axe.passes // 0) == 0)] | length", seen), "0\n")
      << "pages that axe did not check: see " << results;
  EXPECT_EQ(axe_violations(seen), "");
}

}  // namespace site_in_chromium

}  // namespace dugout
