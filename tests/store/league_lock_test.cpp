// The folder lock: a second copy is refused with the interactive program's
// own line, and the tools are told whether the holder is an import.
#include "store/league_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

using LeagueLockTest = StoreTest;

// A child holding the lock of the working directory as `holder` until
// told to end; the parent then tries it.
class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(LockHolder holder) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ == 0) {
      ::close(release_[1]);
      lock_league(holder);
      char c = 'r';
      if (::write(ready[1], &c, 1) != 1 || ::read(release_[0], &c, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    char c;
    ::close(ready[1]);
    ::close(release_[0]);
    if (::read(ready[0], &c, 1) != 1) throw std::runtime_error("the child took no lock");
    ::close(ready[0]);
  }
  ~LockHeldElsewhere() {
    ::close(release_[1]);
    ::waitpid(child_, nullptr, 0);
  }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
};

TEST_F(LeagueLockTest, ASecondCopyIsRefusedSayingWhoHoldsTheLeague) {
  struct Case {
    LockHolder holder;
    const char* detail;
  };
  const Case cases[] = {
      {LockHolder::kDugout, "the league in this folder is in use by Dugout (or by another of its programs)"},
      {LockHolder::kImport, "the league in this folder is in use by another dugout-import"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    const LockHeldElsewhere held(c.holder);
    for (const LockHolder asking : {LockHolder::kDugout, LockHolder::kImport}) {
      try {
        lock_league(asking);
        ADD_FAILURE() << "the lock was taken twice";
      } catch (const FatalError& failure) {
        EXPECT_STREQ(failure.what(), "The league in this folder is in use by another copy of Dugout.");
        EXPECT_NE(failure.detail.find(c.detail), std::string::npos) << failure.detail;
      }
    }
  }
  EXPECT_NO_THROW(lock_league(LockHolder::kImport)) << "the lock goes with its holder";
}

}  // namespace
}  // namespace store_test

}  // namespace dugout
