// A folder where a team file or the working copy should be: it opens for
// reading, but no read of it succeeds, so it must count as a file that
// cannot be opened rather than as one without games.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dialogs/page_loads.h"
#include "store/snapshot.h"
#include "store/store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

class FolderInPlace : public StoreTest {
 protected:
  void SetUp() override {
    league({"SOX"});
    lf::write_team_file("team00.sta", {lf::make_record("5/1/93", {lf::player("ANN", "C", {1, 3})})});
    write_file("tempd.sta", "");
  }
};

TEST_F(FolderInPlace, TeamFileIsAFolder) {
  std::remove("team00.sta");
  ASSERT_EQ(::mkdir("team00.sta", 0755), 0);
  current("SOX", "5/1/93");
  EXPECT_EQ(fatal_message(load_data), "Can't open data file for read.\n");
  EXPECT_EQ(read_file("tempd.sta"), "") << "nothing was copied";
  current("SOX", "");
  EXPECT_EQ(fatal_message(load_total_data), "Can't open data file for read.\n");
}

TEST_F(FolderInPlace, WorkingCopyIsAFolderAtTheSave) {
  current("SOX", "5/1/93");
  load_data();
  const std::string before = read_file("team00.sta");
  std::remove("tempd.sta");
  ASSERT_EQ(::mkdir("tempd.sta", 0755), 0);
  EXPECT_EQ(fatal_message(save_data), "Can't open tempd file for read.\n");
  EXPECT_EQ(read_file("team00.sta"), before);
  EXPECT_FALSE(file_exists("team00.sta.tmp"));
}

}  // namespace
}  // namespace store_test

}  // namespace dugout
