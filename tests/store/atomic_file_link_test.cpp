// Whatever stands at a save's temporary name beforehand (a file a killed run
// left, a link someone put there to a file outside the league) is never
// written through: the save creates its temporary file afresh, and the file
// the link points to keeps its bytes.
#include "store/store_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/atomic_file.h"
#include "store/index.h"
#include "store/index_write.h"

namespace dugout {

namespace store_test {
namespace {

class SaveTemporary : public StoreTest {
 protected:
  // A file outside the league, and a link to it at `temporary`.
  void plant_link(const std::string& temporary) {
    write_file(victim_.file("victim"), "not the league's");
    ASSERT_EQ(::symlink(victim_.file("victim").c_str(), temporary.c_str()), 0);
  }
  std::string victim_bytes() const { return read_file(victim_.file("victim")); }

  ScratchDir victim_;
};

TEST_F(SaveTemporary, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
  // ScratchDir made the victim's folder the working directory last: go back.
  std::filesystem::current_path(dir_.path());
  league({"CUBS", "REDS"});
  plant_link("index.sta.tmp");
  save_index();
  EXPECT_EQ(victim_bytes(), "not the league's");
  EXPECT_EQ(lf::parse_index(read_file("index.sta"))[1], "REDS");
  EXPECT_EQ(read_file("index.sta").size(), lf::kIndexSize);
  EXPECT_FALSE(std::filesystem::is_symlink("index.sta"));
  EXPECT_FALSE(file_exists("index.sta.tmp"));
}

TEST_F(SaveTemporary, ALeftOverTemporaryFileIsReplaced) {
  std::filesystem::current_path(dir_.path());
  write_file("tempd.sta.tmp", "left by a killed run");
  AtomicFile file("tempd.sta", "open failed\n", "write failed\n");
  file.write("new", 3);
  file.commit();
  EXPECT_EQ(read_file("tempd.sta"), "new");
  EXPECT_FALSE(file_exists("tempd.sta.tmp"));
}

}  // namespace
}  // namespace store_test

}  // namespace dugout
