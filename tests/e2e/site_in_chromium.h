// A site in headless Chromium through the tests' own script
// (tests/e2e/browser/site_in_chromium.py), with axe-core, the accessibility
// checker, run on every page it opens: what it reports, and the rules of
// WCAG 2.0 and 2.1 at levels A and AA that a page breaks. And Chromium's
// own headless runs, side by side: pages printed to PDF, screenshots.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"
#include "support/external_program.h"
#include "support/scratch_dir.h"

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

// Whether the script with --axe-one-in `one_in` has axe check `page`: a
// box score or a player's page (kinds a season has by the hundred) when
// its name's bytes add up to a multiple of `one_in`, any other page always.
inline bool axe_checks(const std::string& page, unsigned one_in) {
  const std::string kind = page.substr(0, page.find('-'));
  if (kind != "game" && kind != "player") return true;
  unsigned sum = 0;
  for (const unsigned char byte : page) sum += byte;
  return sum % one_in == 0;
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

// What axe found on each page it checked, a line each: width, page, the
// rules that held, those broken and those it left undecided. Written to
// `results` beside the screenshots; `checked` pages were checked at each
// width, and no rule was broken (each broken one listed by the elements
// that break it).
inline void expect_no_axe_violations(const std::string& seen, const std::filesystem::path& results,
                                     std::size_t checked) {
  write_file(results.string(),
             jq_text("[.crawl | to_entries[] | .key as $width | .value | to_entries[] | select(.value.axe) | "
                     "[$width, .key, \"held \\(.value.axe.passes)\", "
                     "\"broken \\(.value.axe.violations | length)\\(.value.axe.violations | map(\" \" + .id) | add // \"\")\", "
                     "\"undecided \\(.value.axe.incomplete | length)\\(.value.axe.incomplete | map(\" \" + .) | add // \"\")\"]"
                     " | @tsv] | sort[]",
                     seen));
  EXPECT_EQ(jq_text(".crawl | map([.[] | select(.axe.passes > 0)] | length) | @tsv", seen),
            std::to_string(checked) + "\t" + std::to_string(checked) + "\n")
      << "pages checked at each width; see " << results;
  EXPECT_EQ(axe_violations(seen), "");
}

// Debian's chromium, headless, once with each of `runs` (its arguments)
// and all at once, each on a fresh profile that it may not keep: their
// runs, in order. A browser's start takes seconds, of which it spends few
// on the processor.
inline std::vector<report_tool::Run> chromium(const std::vector<std::vector<std::string>>& runs) {
  const ScratchDir profiles;
  std::vector<std::future<report_tool::Run>> running;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> argv = {program_on_path("chromium"), "--headless", "--disable-gpu", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + profiles.file(std::to_string(i))};
    // Its sandbox refuses to start as root; as any other user it stays on.
    if (::geteuid() == 0) argv.push_back("--no-sandbox");
    argv.insert(argv.end(), runs[i].begin(), runs[i].end());
    running.push_back(std::async(std::launch::async, [argv] { return report_tool::run_program(argv); }));
  }
  std::vector<report_tool::Run> done;
  for (auto& run : running) done.push_back(run.get());
  return done;
}

struct Printed {
  std::string page;
  int most_sheets;
};

// Each of `pages` of the site in `site` printed by Chromium to PDF on A4,
// into `folder` as PAGE.pdf: on at least one sheet and at most its
// `most_sheets`, which the test's output tells.
inline void expect_printed_on_a4(const std::string& site, const std::vector<Printed>& pages,
                                 const std::filesystem::path& folder) {
  std::vector<std::vector<std::string>> runs;
  for (const auto& printed : pages)
    runs.push_back({"--no-pdf-header-footer", "--print-to-pdf=" + (folder / (printed.page + ".pdf")).string(),
                    "file://" + site + "/" + printed.page});
  const auto prints = chromium(runs);
  auto expect_printed = [&](const Printed& printed, const report_tool::Run& run) {
    SCOPED_TRACE(printed.page);
    ASSERT_EQ(run.status, 0) << run.err;
    // Chromium writes the page tree uncompressed: its /Count is the sheets.
    const std::string pdf = (folder / (printed.page + ".pdf")).string();
    const std::string bytes = read_file(pdf);
    std::smatch count, box;
    ASSERT_TRUE(std::regex_search(bytes, count, std::regex("/Type /Pages\\s*/Count (\\d+)|/Count (\\d+)")));
    const int sheets = std::stoi(count[1].matched ? count[1].str() : count[2].str());
    EXPECT_GE(sheets, 1);
    EXPECT_LE(sheets, printed.most_sheets);
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex("/MediaBox \\[0 0 (\\d+)")));
    EXPECT_EQ(box[1], "594");  // A4: 210 mm wide
    std::printf("[ figures  ] %s prints on %d A4 sheet%s (%s)\n", printed.page.c_str(), sheets,
                sheets == 1 ? "" : "s", pdf.c_str());
  };
  for (std::size_t i = 0; i < pages.size(); ++i) expect_printed(pages[i], prints[i]);
}

}  // namespace site_in_chromium

}  // namespace dugout
