// The operating system's file layer, which behaves alike on both systems.

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "files/background_work.h"
#include "files/error.h"
#include "files/pending_file.h"
#include "files/utf8.h"
#include "race_file.h"
#include "support/office.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vemo {
namespace {

class Files : public ::testing::Test {
 protected:
  std::string bytes_of(std::string_view file) const {
    return std::string(folder.read(file)->bytes());
  }
  std::string failure(std::string_view action, std::string_view file,
                      std::string_view reason) const {
    return fmt::format("无法{}{}：{}", action, text_of(folder.locate(file)), reason);
  }

  TemporaryFolder folder;
};

TEST_F(Files, ACopyInMemoryKeepsToTheVersionThatItRead) {
  std::shared_ptr<const FileContents> removed;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    write_file(folder, "t.dbf", "old version");
    const std::shared_ptr<const FileContents> old = folder.read("t.dbf");
    write_file(folder, "t.dbf", "new version");
    const std::shared_ptr<const FileContents> current = folder.read("t.dbf");
    // New files, which a volume numbers as it numbered the files that are gone.
    for (int other = 0; other < 3; ++other) {
      write_file(folder, fmt::format("other{}.dbf", other), "XXXXXXXXXXX");
    }
    const std::shared_ptr<const FileContents> other = folder.read("other0.dbf");
    folder.files().open_for_update(folder.locate("t.dbf"))->write(0, "NEW");

    EXPECT_EQ(old->bytes(), "old version");
    EXPECT_EQ(current->bytes(), "NEW version");
    EXPECT_EQ(other->bytes(), "XXXXXXXXXXX");
    if (removed) {
      EXPECT_EQ(removed->bytes(), "NEW version");
    }
    // Removed, and in the next round made anew.
    folder.remove("t.dbf");
    removed = current;
  }
}

TEST_F(Files, EachFailureGivesItsOwnReason) {
  write_file(folder, "file", "not a folder");
  const std::string not_a_folder = "路径中有一项是文件，不是目录";
  EXPECT_THAT(folder.files().list(folder.locate("file")), IsEmpty());
  EXPECT_EQ(error_of([&] { folder.create_folder("file/sub"); }),
            failure("建立", "file/sub", not_a_folder));
  EXPECT_EQ(error_of([&] { write_file(folder, "file/t.dbf", ""); }),
            failure("写入", "file/t.dbf", not_a_folder));
  EXPECT_EQ(error_of([&] { folder.files().read(folder.path()); }),
            fmt::format("无法读取{}：这是目录，不是文件", text_of(folder.path())));
  EXPECT_EQ(error_of([&] { folder.files().open_for_update(folder.locate("none.dbf")); }),
            failure("写入", "none.dbf", "文件或目录不存在"));

  // The standard library's codes, which are the C library's or the system's own.
  const auto errno_code = [](int value) { return std::error_code(value, std::generic_category()); };
  const std::pair<std::error_code, std::string> reasons[] = {
      {errno_code(ENOSPC), "磁盘空间不够"},
      {errno_code(ENOTDIR), not_a_folder},
      {errno_code(EACCES), "没有权限"},
      {errno_code(ENOENT), "文件或目录不存在"},
      {errno_code(EEXIST), "已有同名的文件"},
#ifdef _WIN32
      {std::error_code(ERROR_DISK_FULL, std::system_category()), "磁盘空间不够"},
      {std::error_code(ERROR_CANNOT_MAKE, std::system_category()),
       "磁盘或目录的文件数已满，不能再建立文件"},
      {std::error_code(ERROR_SHARING_VIOLATION, std::system_category()), "文件正被其他程序使用"},
      {std::error_code(ERROR_ACCESS_DENIED, std::system_category()), "没有权限"},
#endif
  };
  for (const auto& [code, reason] : reasons) EXPECT_EQ(reason_for(code), reason) << code;
}

/// Whether `text` holds a letter of the Latin alphabet, as the system's English words do.
bool has_latin_letters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  });
}

TEST_F(Files, ASystemFailureIsToldInOurWordsWithTheSystemsNumber) {
  // The failures of a file, a folder or a lock on any volume, a network volume's included.
  const auto errno_code = [](int value) { return std::error_code(value, std::generic_category()); };
#ifdef _WIN32
  const auto windows_code = [](DWORD value) {
    return std::error_code(static_cast<int>(value), std::system_category());
  };
#endif
  const std::vector<std::error_code> codes = {
      errno_code(EINVAL),
      errno_code(EAGAIN),
      errno_code(EMFILE),
      errno_code(ENFILE),
      errno_code(ELOOP),
      errno_code(EXDEV),
      errno_code(ETIMEDOUT),
      errno_code(ENOMEM),
      errno_code(ENOSYS),
      errno_code(ENOLCK),
      errno_code(EOPNOTSUPP),
      errno_code(ENXIO),
      errno_code(ENOTEMPTY),
      errno_code(EINTR),
      errno_code(ECONNRESET),
      errno_code(EIO),
#ifdef _WIN32
      windows_code(ERROR_NOT_SUPPORTED),
      windows_code(ERROR_INVALID_FUNCTION),
      windows_code(ERROR_INVALID_PARAMETER),
      windows_code(ERROR_LOCK_FAILED),
      windows_code(ERROR_TOO_MANY_OPEN_FILES),
      windows_code(ERROR_NOT_SAME_DEVICE),
      windows_code(ERROR_NETNAME_DELETED),
      windows_code(ERROR_UNEXP_NET_ERR),
      windows_code(ERROR_SEM_TIMEOUT),
      windows_code(ERROR_NO_MEDIA_IN_DRIVE),
      windows_code(ERROR_IO_DEVICE),
      windows_code(ERROR_NOT_ENOUGH_MEMORY),
#else
      errno_code(ESTALE),
#endif
  };
  for (const std::error_code& code : codes) {
    EXPECT_FALSE(has_latin_letters(reason_for(code))) << code << " " << reason_for(code);
  }
  // One that no file should meet still says in our words what it is, with the system's number.
  EXPECT_THAT(reason_for(errno_code(EDOM)),
              ::testing::AllOf(::testing::StartsWith("操作系统报告了错误（"),
                               ::testing::EndsWith(fmt::format("，系统错误号{}）", EDOM))));

  // The number that the clerk sees is the system's.
  try {
    folder.files().read(folder.path());
    ADD_FAILURE() << "read a folder as a file";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), fmt::format("无法读取{}：这是目录，不是文件", text_of(folder.path())));
#ifdef _WIN32
    EXPECT_NE(error.system_code(), 0);
#else
    EXPECT_EQ(error.system_code(), EISDIR);
#endif
  }
}

#ifndef _WIN32
TEST_F(Files, AFileIsWhatReadingItGivesWhateverItsSizeSays) {
  // Both say that they are empty: one cannot be read at all, the other is not empty.
  EXPECT_EQ(error_of([&] { system_files().read("/proc/self/mem"); }),
            "无法读取/proc/self/mem：磁盘读写错误");
  EXPECT_THAT(std::string(system_files().read("/proc/self/status")->bytes()),
              ::testing::StartsWith("Name:"));
  write_file(folder, "empty.dbf", "");
  EXPECT_THAT(folder.read("empty.dbf")->bytes(), IsEmpty());
}
#endif

#ifndef _WIN32
TEST_F(Files, AFileCutShortUnderItsReaderIsAFailureOfTheReadAndNothingMadeOfItIsStored) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::string cut_short =
      failure("读取", "t.dbf", "读取时文件变短了，可能另一程序正在改写或替换它");
  // Cut by pages, which then cannot be had, and within the last page, whose end reads as zeros.
  for (const std::size_t left : {page + page / 2, 5 * page - 5}) {
    write_file(folder, "t.dbf", std::string(5 * page, 'x'));
    write_file(folder, "out.dbf", "old");
    write_file(folder, "edited.dbf", "old");
    {
      ReadScope reads;
      {
        const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
        EXPECT_EQ(lost_read(), std::nullopt);
        std::filesystem::resize_file(folder.locate("t.dbf"), left);
        const std::string_view bytes = contents->bytes();
        EXPECT_EQ(bytes.size(), 5 * page);
        EXPECT_EQ(bytes.substr(0, left), std::string(left, 'x'));
        EXPECT_EQ(bytes.substr(left), std::string(5 * page - left, '\0')) << left;
        EXPECT_EQ(error_of([&] { write_file(folder, "out.dbf", "new"); }), cut_short) << left;
        EXPECT_EQ(bytes_of("out.dbf"), "old");
        // Nor in place, where a write is stored as it is made.
        EXPECT_EQ(error_of([&] {
                    folder.files().open_for_update(folder.locate("edited.dbf"))->write(0, "new");
                  }),
                  cut_short)
            << left;
        EXPECT_EQ(bytes_of("edited.dbf"), "old");
        // Told as long as the contents live.
        EXPECT_EQ(contents->lost().value_or(Error(Fault::kInternal, "whole")).what(), cut_short);
        EXPECT_EQ(error_of([&] { check_reads_whole(); }), cut_short);
      }
      // And after, until it is told.
      EXPECT_EQ(error_of([&] { check_reads_whole(); }), cut_short) << left;
      EXPECT_EQ(lost_read().value_or(Error(Fault::kInternal, "whole")).what(), cut_short);
      reads.told();
      EXPECT_EQ(lost_read(), std::nullopt);
      write_file(folder, "out.dbf", "new");
      EXPECT_EQ(bytes_of("out.dbf"), "new");
    }
  }
}

TEST_F(Files, AFileCutShortWhileItsBytesAreWrittenFromWhereTheyLieIsAFailureOfTheRead) {
  // Large enough to go to the new file from the mapping, without a copy in between.
  const std::size_t size = std::size_t{1} << 20;
  write_file(folder, "t.dbf", std::string(size, 'x'));
  write_file(folder, "copy.dbf", "old");
  ReadScope reads;
  const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
  std::filesystem::resize_file(folder.locate("t.dbf"), 4096 + 10);
  EXPECT_EQ(error_of([&] { write_file(folder, "copy.dbf", contents->bytes()); }),
            failure("读取", "t.dbf", "读取时文件变短了，可能另一程序正在改写或替换它"));
  EXPECT_EQ(bytes_of("copy.dbf"), "old");
  reads.told();
}

TEST_F(Files, AFileRewrittenOrReplacedUnderItsReaderIsAFailureOfTheRead) {
  const auto rewrite = [&](const Path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << bytes;
  };
  const struct {
    const char* change;
    std::function<void(const Path&)> make;
    std::string reason;
  } cases[] = {
      {"rewritten in place at its length", [&](const Path& file) { rewrite(file, "NEW"); },
       "读取时文件被改写了，可能另一程序正在改写或替换它"},
      {"grown", [&](const Path& file) { std::ofstream(file, std::ios::app) << "more"; },
       "读取时文件被改写了，可能另一程序正在改写或替换它"},
      {"replaced by a file renamed into place",
       [&](const Path& file) {
         std::ofstream(folder.path() / "other.dbf", std::ios::binary) << "other version";
         std::filesystem::rename(folder.path() / "other.dbf", file);
       },
       "读取时文件被另一程序换成了别的文件"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.change);
    write_file(folder, "t.dbf", "old version");
    write_file(folder, "out.dbf", "old");
    // Written long ago, as a file from outside is: a change then shows in its time.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(folder.locate("t.dbf"), long_ago);
    ReadScope reads;
    const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
    each.make(folder.locate("t.dbf"));
    const std::string changed = failure("读取", "t.dbf", each.reason);
    EXPECT_EQ(lost_read().value_or(Error(Fault::kInternal, "whole")).what(), changed);
    EXPECT_EQ(contents->lost().value_or(Error(Fault::kInternal, "whole")).what(), changed);
    EXPECT_EQ(error_of([&] { write_file(folder, "out.dbf", "mixed"); }), changed);
    EXPECT_EQ(bytes_of("out.dbf"), "old");
    reads.told();
  }
}

TEST_F(Files, AFileThatChangedOnlyAfterWhatWasMadeOfItWasStoredSpoilsNothing) {
  write_file(folder, "t.dbf", std::string(3 * 4096, 'x'));
  ReadScope reads;
  {
    const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
    write_file(folder, "out.dbf", std::string(contents->bytes()));
    std::filesystem::resize_file(folder.locate("t.dbf"), 4096);
    EXPECT_EQ(lost_read(), std::nullopt);
    // What is stored next may be made of what was lost.
    EXPECT_THAT(error_of([&] { write_file(folder, "more.dbf", "x"); }),
                ::testing::HasSubstr("读取时文件变短了"));
  }
  EXPECT_EQ(lost_read(), std::nullopt);
  EXPECT_EQ(bytes_of("out.dbf"), std::string(3 * 4096, 'x'));
}

TEST_F(Files, ALossIsToldToTheWorkThatReadTheFileOnWhicheverThreadItStores) {
  write_file(folder, "t.dbf", std::string(3 * 4096, 'x'));
  write_file(folder, "edited.dbf", "old");
  write_file(folder, "mine.dbf", "old");
  ReadScope reads;
  const std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
  std::filesystem::resize_file(folder.locate("t.dbf"), 4096 + 10);
  const std::string cut_short =
      failure("读取", "t.dbf", "读取时文件变短了，可能另一程序正在改写或替换它");
  // Another thread, with reads of its own, neither answers for the loss nor takes it away.
  std::thread([&] {
    EXPECT_EQ(lost_read(), std::nullopt);
    write_file(folder, "mine.dbf", "new");
  }).join();
  EXPECT_EQ(bytes_of("mine.dbf"), "new");
  // Work that this one hands over answers for what it read.
  BackgroundWork storing;
  storing.start(
      [&] { folder.files().open_for_update(folder.locate("edited.dbf"))->write(0, "new"); });
  EXPECT_EQ(error_of([&] { storing.wait(); }), cut_short);
  EXPECT_EQ(bytes_of("edited.dbf"), "old");
  EXPECT_EQ(error_of([&] { check_reads_whole(); }), cut_short);
  reads.told();
}

TEST_F(Files, TheProgramsOwnChangesToAFileItReadAreNoChangeUnderItsReader) {
  write_file(folder, "t.dbf", "old version");
  std::filesystem::last_write_time(
      folder.locate("t.dbf"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ReadScope reads;
  const std::shared_ptr<const FileContents> old = folder.read("t.dbf");
  folder.files().open_for_update(folder.locate("t.dbf"))->write(11, " and more");
  write_file(folder, "t.dbf", "new version");
  const std::shared_ptr<const FileContents> current = folder.read("t.dbf");
  folder.files().open_for_update(folder.locate("t.dbf"))->write(0, "NEW");
  EXPECT_EQ(lost_read(), std::nullopt);
  EXPECT_EQ(old->lost(), std::nullopt);
  EXPECT_EQ(current->lost(), std::nullopt);
  write_file(folder, "t.dbf", "newer version");
  EXPECT_EQ(bytes_of("t.dbf"), "newer version");
}

TEST_F(Files, AWriterDoesNotReplaceAFileThatAnotherProgramPutInPlaceOfTheOneItRead) {
  write_file(folder, "t.dbf", "read");
  // Whether the reader still holds the file when the other program replaces it, or not.
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    ReadScope reads;
    std::shared_ptr<const FileContents> contents = folder.read("t.dbf");
    if (!held) contents.reset();
    write_file(folder, "theirs.dbf", "theirs");
    std::filesystem::rename(folder.locate("theirs.dbf"), folder.locate("t.dbf"));
    EXPECT_THAT(
        error_of([&] { write_file(folder, "t.dbf", "mine"); }),
        ::testing::AnyOf(failure("读取", "t.dbf", "读取时文件被另一程序换成了别的文件"),
                         failure("写入", "t.dbf",
                                 "读取它以后另一程序已把它换成了别的文件，为免丢失那个文件，"
                                 "没有写入")));
    EXPECT_EQ(bytes_of("t.dbf"), "theirs");
    EXPECT_THAT(folder.files().list(folder.path()), ElementsAre("t.dbf"));
    reads.told();
  }
}

TEST_F(Files, AFaultOutsideTheFilesThatItReadsStillEndsTheProgram) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  write_file(folder, "t.dbf", std::string(4 * page, 'x'));
  write_file(folder, "u.dbf", std::string(4 * page, 'x'));
  const std::shared_ptr<const FileContents> guarded = folder.read("t.dbf");
  // Killed by the signal, or ended by the sanitizers' report of it where they handle it.
  EXPECT_DEATH(
      {
        // A mapping of its own, which the file layer knows nothing of.
        const int file = ::open(folder.locate("u.dbf").c_str(), O_RDWR);
        const auto* start = static_cast<const volatile char*>(
            ::mmap(nullptr, 4 * page, PROT_READ, MAP_SHARED, file, 0));
        if (::ftruncate(file, 0) == 0) static_cast<void>(start[page]);
        std::exit(0);
      },
      "");
}
#endif

TEST_F(Files, AFolderWhereAFileBelongsSaysSoOnEveryCall) {
  folder.create_folder("t.dbf");
  write_file(folder, "file", "not a folder");
  const std::string is_a_folder = "这是目录，不是文件";
  const std::pair<std::function<void()>, std::string> calls[] = {
      {[&] { write_file(folder, "t.dbf", "x"); }, failure("写入", "t.dbf", is_a_folder)},
      {[&] { folder.files().open_for_update(folder.locate("t.dbf")); },
       failure("写入", "t.dbf", is_a_folder)},
      {[&] { folder.read("t.dbf"); }, failure("读取", "t.dbf", is_a_folder)},
      {[&] { folder.remove("t.dbf"); }, failure("删除", "t.dbf", is_a_folder)},
      {[&] { folder.remove("file/t.dbf"); },
       failure("删除", "file/t.dbf", "路径中有一项是文件，不是目录")},
  };
  for (const auto& [call, error] : calls) EXPECT_EQ(error_of(call), error);
  EXPECT_THAT(folder.files().list(folder.path()), testing::UnorderedElementsAre("t.dbf", "file"));
  EXPECT_THAT(folder.files().list(folder.locate("t.dbf")), IsEmpty());
}

TEST_F(Files, AFileThatAnotherProgramHoldsOpen) {
  write_file(folder, "held.dbf", "old");
  const Path held = folder.locate("held.dbf");
#ifdef _WIN32
  for (const DWORD sharing :
       {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
    SCOPED_TRACE(sharing);
    const HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string replaced = error_of([&] { write_file(folder, "held.dbf", "new"); });
    const std::string read = error_of([&] { folder.read("held.dbf"); });
    CloseHandle(holder);
    const std::string in_use = failure("写入", "held.dbf", "文件正被其他程序使用");
    if (sharing == 0) {
      EXPECT_EQ(replaced, in_use);
      EXPECT_EQ(read, failure("读取", "held.dbf", "文件正被其他程序使用"));
    } else {
      // Whether Windows replaces a file that is open, shared for deletion, depends on its version
      // and the volume; Wine does not.
      EXPECT_THAT(replaced, testing::AnyOf("no error", in_use));
      EXPECT_EQ(read, "no error");
    }
    EXPECT_EQ(bytes_of("held.dbf"), replaced == in_use ? "old" : "new");
  }
#else
  // No program can keep another from replacing a file here.
  const int holder = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  write_file(folder, "held.dbf", "new");
  ::close(holder);
  EXPECT_EQ(bytes_of("held.dbf"), "new");
#endif
  EXPECT_THAT(folder.files().list(folder.path()), ElementsAre("held.dbf"));
}

/// The name that the next writer of `target` in this process makes its temporary under.
Path next_temporary(const Path& target) {
  const std::string given = text_of(temporary_beside(target));
  const std::size_t serial_at = given.rfind('-') + 1;
  const std::size_t serial =
      std::stoul(given.substr(serial_at, given.size() - serial_at - 4), nullptr, 16);
  return path_of(fmt::format("{}{:x}.tmp", given.substr(0, serial_at), serial + 1));
}

TEST_F(Files, AWriterMakesItsTemporaryUnderANameOfItsOwnAndRemovesNoOther) {
  const Path target = folder.locate("t.dbf");
  EXPECT_NE(temporary_beside(target), temporary_beside(target));
  for (const Path& name : {temporary_beside(target), temporary_beside(folder.locate("统计 表"))}) {
    EXPECT_TRUE(is_temporary(text_of(name.filename()))) << name;
  }
  for (const char* name : {"t.dbf.tmp", "t.dbf", ".~0123456789abcdef-1.tmp", "t.~0123-1.tmp",
                           "t.~0123456789abcdeg-1.tmp", "t.~0123456789abcdef-.tmp"}) {
    EXPECT_FALSE(is_temporary(name)) << name;
  }

  // The name that the next writer would take is another's, and stays as it is: here a folder's.
  const std::string taken = text_of(next_temporary(target).filename());
  folder.create_folder(taken);
  write_file(folder, "t.dbf", "mine");
  EXPECT_EQ(bytes_of("t.dbf"), "mine");
  EXPECT_TRUE(std::filesystem::is_directory(folder.locate(taken)));

  // A writer that fails removes its own temporary, and no other.
  {
    PendingFile unfinished(folder, "t.dbf", Durability::kFlushed);
    unfinished.append("half");
  }
  EXPECT_THAT(folder.files().list(folder.path()).size(), 2);
  EXPECT_EQ(bytes_of("t.dbf"), "mine");
}

/// Holds `file` open for writing, as earlier versions of the program held their temporaries: in
/// no way made for others to test.
class HeldAsEarlierWritersDid {
 public:
  explicit HeldAsEarlierWritersDid(const Path& file)
      : file_(file, std::ios::binary | std::ios::app) {
    file_ << "being written";
    file_.flush();
  }

 private:
  std::ofstream file_;
};

/// The names in `folder` that are temporaries.
Lines temporaries_in(const Folder& folder) {
  Lines found;
  for (const std::string& name : folder.files().list(folder.path())) {
    if (is_temporary(name) || is_earlier_temporary(name)) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(Files, AWriterFirstRemovesTheTemporariesOfItsTargetThatNoLiveWriterHolds) {
  const auto temporary_of = [&](std::string_view target) {
    return text_of(temporary_beside(folder.locate(target)).filename());
  };
  // A live writer's, which it began before this one.
  PendingFile live(folder, "t.dbf", Durability::kFlushed);
  live.append("theirs");
  live.finish();
  Lines kept = temporaries_in(folder);
  ASSERT_EQ(kept.size(), 1U);
  // Those of other targets, and an earlier version's while its writer lives.
  for (const std::string& name :
       {temporary_of("u.dbf"), temporary_of("t.dbf.bak"), temporary_of("t.db"),
        std::string("u.dbf.tmp"), std::string("s.dbf.tmp")}) {
    write_file(folder, name, "theirs");
    kept.push_back(name);
  }
  std::optional<HeldAsEarlierWritersDid> earlier(folder.locate("s.dbf.tmp"));
  // What writers of t.dbf that were killed left, in this version and in earlier ones.
  for (const std::string& name :
       {temporary_of("t.dbf"), temporary_of("t.dbf"), std::string("T.DBF.tmp")}) {
    write_file(folder, name, "left over");
  }

  write_file(folder, "t.dbf", "mine");
  write_file(folder, "s.dbf", "mine");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(temporaries_in(folder), kept);
  EXPECT_EQ(bytes_of("t.dbf"), "mine");

  // Once its writer is gone, the earlier one is abandoned too.
  earlier.reset();
  write_file(folder, "s.dbf", "mine again");
  EXPECT_FALSE(folder.has("s.dbf.tmp"));
}

TEST_F(Files, TheCleanUpAtTheStartStaysInItsFolderAndGoesPastWhatItCannotRemove) {
  const Folder start(system_files(), folder.path() / path_of("start"));
  const Folder office(system_files(), folder.path() / path_of("另一 单位"));
  const auto temporary_of = [](std::string_view target) {
    return text_of(temporary_beside(path_of(target)));
  };
  const std::string like_a_temporary = temporary_of("a.dbf");
  for (const std::string& subfolder : {std::string("ld"), std::string("zh"), like_a_temporary}) {
    start.create_folder(subfolder);
  }
  office.create_folder("");
  // Another office's backup in progress, and an earlier version's temporary beside its table.
  const Lines outside = {temporary_of("vemo16.dbf"), "x.dbf", "x.dbf.tmp"};
  const Lines leftovers = {temporary_of("data.dbf"), temporary_of("ld/vemo.dbf"), "ld/VEMO.DBF.tmp",
                           temporary_of("zh/hbt.dbf")};
  // A folder named like a temporary comes first in the listing, as it may.
  const Lines kept = {like_a_temporary + "/inside.txt", "ld/vemo.dbf", "ld/vemo17.dbf.tmp",
                      "ld/notes.~1.tmp"};
  for (const std::string& file : outside) write_file(office, file, "theirs");
  for (const Lines& files : {leftovers, kept}) {
    for (const std::string& file : files) write_file(start, file, "ours");
  }
  // Links out of the start folder, one of them named like a temporary.
  const std::string link_like_a_temporary = temporary_of("b.dbf");
  std::error_code error;
  std::filesystem::create_directory_symlink(office.path(), start.locate("share"), error);
  if (!error) {
    std::filesystem::create_symlink(office.locate(outside[0]), start.locate(link_like_a_temporary),
                                    error);
  }
#ifdef _WIN32
  // Wine and an unprivileged Windows user may make no links; the rest holds all the same.
  const bool linked = !error;
#else
  ASSERT_FALSE(error) << error.message();
  const bool linked = true;
#endif

  remove_abandoned_temporaries(start);
  for (const std::string& file : outside) EXPECT_TRUE(office.has(file)) << file;
  for (const std::string& file : leftovers) EXPECT_FALSE(start.has(file)) << file;
  for (const std::string& file : kept) EXPECT_TRUE(start.has(file)) << file;
  if (linked) {
    EXPECT_TRUE(std::filesystem::is_symlink(start.locate(link_like_a_temporary)));
  }
  RecordProperty("linked", linked ? "yes" : "no");
}

#ifndef _WIN32
/// A file system mounted at a folder for as long as it lives.
class MountedFolder {
 public:
  MountedFolder(const Path& at, const char* source, const char* type, unsigned long flags)
      : at_(at), mounted_(::mount(source, at.c_str(), type, flags, nullptr) == 0) {}
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;
  ~MountedFolder() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  Path at_;
  bool mounted_;
};

TEST_F(Files, TheCleanUpAtTheStartStaysOnTheStartFoldersOwnVolume) {
  const Folder start(system_files(), folder.path() / path_of("start"));
  const Folder office(system_files(), folder.path() / path_of("office"));
  for (const char* subfolder : {"ld", "tmpfs", "bound"}) start.create_folder(subfolder);
  office.create_folder("");
  // Another office's folder bound into this one lies on the same device, but is a mount of its own.
  const MountedFolder memory(start.locate("tmpfs"), "tmpfs", "tmpfs", 0);
  const MountedFolder bound(start.locate("bound"), office.path().c_str(), nullptr, MS_BIND);
  if (!memory.mounted() || !bound.mounted()) {
    GTEST_SKIP() << "this user may not mount file systems: " << std::strerror(errno);
  }
  const std::string temporary = text_of(temporary_beside(path_of("a.dbf")));
  for (const char* subfolder : {"ld", "tmpfs", "bound"}) {
    write_file(start, fmt::format("{}/{}", subfolder, temporary), "left");
  }

  remove_abandoned_temporaries(start);
  EXPECT_FALSE(start.has("ld/" + temporary));
  EXPECT_TRUE(start.has("tmpfs/" + temporary));
  EXPECT_TRUE(office.has(temporary));
}
#endif

#ifdef _WIN32
TEST_F(Files, ANameThatAnotherProgramHoldsForDeletionIsWaitedFor) {
  const Path target = folder.locate("t.dbf");
  const Path pending = next_temporary(target);
  const HANDLE holder = CreateFileW(pending.c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(DeleteFileW(pending.c_str()));
  std::thread letting_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CloseHandle(holder);
  });
  const std::string error = error_of([&] { write_file(folder, "t.dbf", "new"); });
  letting_go.join();
  EXPECT_EQ(error, "no error");
  EXPECT_EQ(bytes_of("t.dbf"), "new");
}

TEST_F(Files, ADeletionThatDidNotHappenIsAFailure) {
  write_file(folder, "held.dbf", "old");
  const HANDLE holder = CreateFileW(folder.locate("held.dbf").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string error = error_of([&] { folder.remove("held.dbf"); });
  // Windows lets the name go at once; Wine only once the holder lets go.
  EXPECT_THAT(error,
              testing::AnyOf("no error", failure("删除", "held.dbf", "文件正被其他程序使用")));
  EXPECT_EQ(folder.has("held.dbf"), error != "no error");
  CloseHandle(holder);
}

/// The names by which Windows knows one file besides `file` itself: its short name, with a dot or
/// a blank after it, in long form, and under Wine through the drive that is the whole disk.
std::vector<Path> other_names_of(const Path& file) {
  std::vector<Path> names;
  std::wstring short_name(MAX_PATH, L'\0');
  short_name.resize(GetShortPathNameW(file.c_str(), short_name.data(), MAX_PATH));
  if (!short_name.empty() && short_name != file.native()) names.emplace_back(short_name);
  names.emplace_back(file.native() + L".");
  names.emplace_back(file.native() + L" ");
  names.emplace_back(LR"(\\?\)" + file.native());
  const char* prefix = std::getenv("WINEPREFIX");
  const std::wstring on_c = file.native();
  if (prefix != nullptr && (on_c.starts_with(L"C:\\") || on_c.starts_with(L"c:\\"))) {
    std::wstring disk = L"Z:" + path_of(prefix).wstring() + L"\\drive_c\\" + on_c.substr(3);
    std::replace(disk.begin(), disk.end(), L'/', L'\\');
    names.emplace_back(disk);
  }
  return names;
}

enum class Change { kReplace, kInPlace, kDeleteAndMakeAnew };

TEST_F(Files, AFileIsKnownByWhatItIsWhicheverNameItIsReachedBy) {
  FileSystem& files = folder.files();
  const Path file = std::filesystem::absolute(folder.path() / "longtablename.dbf");
  const Path link = std::filesystem::absolute(folder.path() / "link.dbf");
  const auto put = [&](const Path& name, std::string_view bytes) {
    const std::unique_ptr<OutputFile> output = files.create_beside(name);
    output->write(0, bytes);
    output->replace(name);
  };
  const auto write_in_place = [&](const Path& name, std::string_view bytes) {
    files.open_for_update(name)->write(0, bytes);
  };
  const std::vector<Path> aliases = [&] {
    std::vector<Path> names = {file};
    for (Path& name : other_names_of(file)) names.push_back(std::move(name));
    return names;
  }();
  ASSERT_GE(aliases.size(), 5U);

  // Each name, and a second name of the file as a hard link makes it.
  std::vector<Path> through = aliases;
  through.push_back(link);
  for (const Path& name : through) {
    for (const Change change : {Change::kReplace, Change::kInPlace, Change::kDeleteAndMakeAnew}) {
      SCOPED_TRACE(testing::Message() << text_of(name) << " " << static_cast<int>(change));
      files.remove(link);
      put(file, "OLD-version");
      const bool linked = name == link;
      if (linked) {
        ASSERT_TRUE(CreateHardLinkW(link.c_str(), file.c_str(), nullptr));
      }
      std::vector<Path> names = aliases;
      if (linked) names.push_back(link);
      std::vector<std::unique_ptr<FileContents>> copies;
      for (const Path& each : names) copies.push_back(files.read(each));

      if (change == Change::kInPlace) {
        write_in_place(name, "w");
        for (const auto& copy : copies) EXPECT_EQ(copy->bytes(), "wLD-version");
        for (const Path& each : names) EXPECT_EQ(files.read(each)->bytes(), "wLD-version");
        continue;
      }
      if (change == Change::kDeleteAndMakeAnew) files.remove(name);
      put(name, "NEW-version");
      write_in_place(name, "w");
      // The copies keep their version, and every name of the new file reads it.
      for (const auto& copy : copies) EXPECT_EQ(copy->bytes(), "OLD-version");
      for (const Path& each : linked ? std::vector<Path>{link} : aliases) {
        EXPECT_EQ(files.read(each)->bytes(), "wEW-version");
      }
      if (!linked) continue;
      // The old file lives on under its first name, and the copies of it show what is written
      // there.
      EXPECT_EQ(files.read(file)->bytes(), "OLD-version");
      write_in_place(file, "x");
      for (const auto& copy : copies) EXPECT_EQ(copy->bytes(), "xLD-version");
    }
  }
}

#endif

/// Another process of a program beside this one.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& arguments) {
    const Path path = program_folder() / path_of(program);
#ifdef _WIN32
    std::wstring line = L"\"" + path.wstring() + L".exe\"";
    for (const std::string& argument : arguments)
      line += L" \"" + path_of(argument).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const std::wstring file = path.wstring() + L".exe";
    if (!CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      throw std::runtime_error("cannot start " + program);
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
#else
    std::vector<std::string> words = {path.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&process_, words[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + program);
    }
#endif
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { wait(); }

  /// Its exit code, once it has ended.
  std::optional<int> exit_code(bool wait_for_it = false) {
    if (ended_) return ended_;
#ifdef _WIN32
    if (WaitForSingleObject(process_, wait_for_it ? INFINITE : 0) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    CloseHandle(process_);
    ended_ = static_cast<int>(code);
#else
    int status = 0;
    if (::waitpid(process_, &status, wait_for_it ? 0 : WNOHANG) != process_) return std::nullopt;
    ended_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return ended_;
  }
  int wait() { return *exit_code(true); }
  /// Ends it at once, as a clerk ends a program that hangs, or a power cut does.
  void kill() {
#ifdef _WIN32
    TerminateProcess(process_, 1);
#else
    ::kill(process_, SIGKILL);
#endif
    wait();
  }

 private:
#ifdef _WIN32
  HANDLE process_ = nullptr;
#else
  pid_t process_ = 0;
#endif
  std::optional<int> ended_;
};

TEST_F(Files, TwoProgramsThatReplaceOneFileAtOnceLeaveItWholeAndOneOfTheirs) {
  // A shared medium, which neither holds the lock of.
  const Folder shared(system_files(), folder.path() / path_of("共享 备份"));
  shared.create_folder("");
  constexpr int kRounds = 30;
  const auto report_of = [&](int writer) { return folder.locate(fmt::format("{}.txt", writer)); };
  std::optional<Process> writers[2];
  for (const int writer : {1, 2}) {
    writers[writer - 1].emplace(
        "race_writer", std::vector<std::string>{text_of(shared.path()), text_of(report_of(writer)),
                                                std::to_string(writer), std::to_string(kRounds)});
  }
  // What a reader finds meanwhile is always one writer's whole file. Each look is work of its
  // own, which the file's replacement meanwhile would spoil if it stored what it read.
  std::size_t looks = 0;
  while (!writers[0]->exit_code() || !writers[1]->exit_code()) {
    if (!shared.has(kRaceFile)) continue;
    ++looks;
    const ReadScope look;
    ASSERT_TRUE(race_round_of(shared.read(kRaceFile)->bytes())) << looks;
  }
  ASSERT_EQ(writers[0]->wait() + writers[1]->wait(), 0);

  const std::optional<RaceRound> last = race_round_of(shared.read(kRaceFile)->bytes());
  ASSERT_TRUE(last);
  std::size_t successes = 0;
  for (const int writer : {1, 2}) {
    std::istringstream said(bytes_of(text_of(report_of(writer).filename())));
    int round = 0;
    std::string outcome;
    for (int expected = 1; said >> round >> std::ws && std::getline(said, outcome); ++expected) {
      ASSERT_EQ(round, expected);
      if (outcome == "ok") {
        ++successes;
      } else {
        // The one reason for a failure: the other's file took its place meanwhile.
        EXPECT_EQ(outcome, fmt::format("无法写入{}：另一程序同时写入了该文件，已由它的文件取代",
                                       text_of(shared.locate(kRaceFile))));
      }
      if (writer == last->writer && round == last->round) {
        EXPECT_EQ(outcome, "ok");
      }
    }
  }
  EXPECT_GT(successes, 0U);
  EXPECT_THAT(shared.files().list(shared.path()), ElementsAre(kRaceFile));
  RecordProperty("looks", static_cast<int>(looks));
}

TEST_F(Files, AFileThatAnotherProgramPutInPlaceIsANewVersion) {
  write_file(folder, kRaceFile, "OLD-version");
  // Held for work of its own, as a view holds what it shows: what is written here is not made of
  // it.
  const std::shared_ptr<const FileContents> old = [&] {
    const ReadScope elsewhere;
    return folder.read(kRaceFile);
  }();
  Process writer("race_writer",
                 {text_of(folder.path()), text_of(folder.locate("report.txt")), "1", "1"});
  ASSERT_EQ(writer.wait(), 0);
  const std::string theirs(folder.read(kRaceFile)->bytes());
  folder.files().open_for_update(folder.locate(kRaceFile))->write(0, "x");
  EXPECT_EQ(old->bytes(), "OLD-version");
  EXPECT_EQ(bytes_of(kRaceFile), "x" + theirs.substr(1));

  // Removed by another program; then new files, which the volume numbers as it numbered the file
  // that is gone, written in place.
  const std::shared_ptr<const FileContents> removed = folder.read(kRaceFile);
  ASSERT_TRUE(std::filesystem::remove(folder.locate(kRaceFile)));
  for (int other = 0; other < 3; ++other) {
    const std::string name = fmt::format("other{}.dbf", other);
    write_file(folder, name, "XXXXXXXXXXX");
    folder.files().open_for_update(folder.locate(name))->write(0, "y");
    EXPECT_EQ(bytes_of(name), "yXXXXXXXXXX");
  }
  EXPECT_EQ(old->bytes(), "OLD-version");
  // Their file is large: its beginning tells.
  EXPECT_EQ(removed->bytes().substr(0, 16), "x" + theirs.substr(1, 15));
}

TEST_F(Files, ALiveWritersTemporaryStaysAndAKilledOnesGoesWithTheNextWriterOfItsTarget) {
  // A folder that another program backs up into, which this one starts in or backs up into too.
  const Folder backups(system_files(), folder.path() / path_of("备份"));
  backups.create_folder("");
  const Path ready = folder.locate("ready");
  Process writer("race_writer", {"hold", text_of(backups.path()), "vemo16.dbf", text_of(ready)});
  while (!folder.has("ready")) ASSERT_FALSE(writer.exit_code());
  const Lines held = temporaries_in(backups);
  ASSERT_EQ(held.size(), 1U);

  remove_abandoned_temporaries(backups);
  write_file(backups, "vemo16.dbf", "ours");
  EXPECT_EQ(temporaries_in(backups), held);
#ifdef _WIN32
  // Nor can any other program remove it, however it tries.
  EXPECT_FALSE(DeleteFileW(backups.locate(held[0]).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
#endif

  writer.kill();
  write_file(backups, "vemo16.dbf", "ours again");
  EXPECT_THAT(temporaries_in(backups), IsEmpty());
  EXPECT_EQ(std::string(backups.read("vemo16.dbf")->bytes()), "ours again");
}

}  // namespace
}  // namespace vemo
