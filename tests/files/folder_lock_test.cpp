// The lock that keeps a second program out of a start folder.

#include <filesystem>
#include <memory>

#include "files/error.h"
#include "files/pending_file.h"
#include "support/office.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace vemo {
namespace {

TEST(FolderLock, IsALockOnAFileOfTheFolderThatOtherProcessesSeeAndHasOneHolderAtATime) {
  const TemporaryFolder folder;
  std::unique_ptr<FolderLock> first = system_files().try_lock(folder.path());
  ASSERT_TRUE(first);
  EXPECT_FALSE(system_files().try_lock(folder.path()));
#ifndef _WIN32
  // Another program's lock, and the plain lock of the file's byte that a file server is asked
  // for, both find it held.
  const pid_t other = ::fork();
  if (other == 0) {
    const bool refused = !system_files().try_lock(folder.path());
    const int file = ::open((folder.path() / path_of(kLockFile)).c_str(), O_RDWR);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = 1;
    const bool held = file >= 0 && ::fcntl(file, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    std::_Exit(refused && held ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
  first.reset();
  EXPECT_TRUE(system_files().try_lock(folder.path()));
  // The lock file stays, and is all that the lock makes.
  EXPECT_THAT(folder.files().list(folder.path()), ElementsAre(kLockFile));
}

TEST(FolderLock, WhereTheLockFileCannotBeLockedTheLockFailsAndNothingIsMadeElsewhere) {
  const TemporaryFolder folder;
  const Path lock_file = folder.path() / path_of(kLockFile);
  std::filesystem::create_directory(lock_file);
  EXPECT_THAT(error_of([&] { system_files().try_lock(folder.path()); }),
              testing::StartsWith("无法锁定" + text_of(lock_file) + "："));
#ifndef _WIN32
  // A link in its place is not followed, nor is a file made where it leads.
  std::filesystem::remove(lock_file);
  const Path elsewhere = folder.path() / "elsewhere";
  std::filesystem::create_symlink(elsewhere, lock_file);
  EXPECT_THAT(error_of([&] { system_files().try_lock(folder.path()); }),
              testing::StartsWith("无法锁定" + text_of(lock_file) + "："));
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
#endif
}

}  // namespace
}  // namespace vemo
