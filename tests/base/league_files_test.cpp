// The names of a league folder's data files and of the file that keeps a
// damaged end beside each.
#include "base/league_files.h"

#include <gtest/gtest.h>

namespace dugout {
namespace {

TEST(LeagueFiles, EachSlotHasItsDataFileAndItsBadFileBeside) {
  EXPECT_EQ(data_file_name(0), "team00.sta");
  EXPECT_EQ(data_file_name(7), "team07.sta");
  EXPECT_EQ(data_file_name(19), "team19.sta");
  EXPECT_EQ(bad_file_name(data_file_name(19)), "team19.bad");
  EXPECT_EQ(bad_file_name("sub.dir/team03.sta"), "sub.dir/team03.bad");
  EXPECT_EQ(bad_file_name("team03"), "team03.bad");
}

}  // namespace
}  // namespace dugout
