// Files from outside that change while a command reads them.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "files/watched_file_system.h"
#include "sample_units.h"
#include "support/medium.h"

namespace vemo {
namespace {

// Windows reads a file from outside into memory whole when it is opened.
#ifndef _WIN32
std::string bytes_of(const Path& path) {
  const std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

/// Every file of `folder` and its bytes.
std::map<Path, std::string> snapshot(const Path& folder) {
  std::map<Path, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path()] = bytes_of(entry.path());
  }
  return files;
}

/// The files that are not in both or differ.
Lines changed(const std::map<Path, std::string>& before, const std::map<Path, std::string>& after) {
  Lines names;
  for (const auto& [file, bytes] : before) {
    if (!after.contains(file) || after.at(file) != bytes) names.push_back(text_of(file));
  }
  for (const auto& [file, bytes] : after) {
    if (!before.contains(file)) names.push_back(text_of(file));
  }
  return names;
}

using ChangingFiles = TransferTest;

TEST_F(ChangingFiles, AFileCutShortWhileItIsReadIsRefusedByNameAndTheStartFolderStaysAsItWas) {
  const struct {
    void (*import)(Context&);
    std::string file;
    /// The work table of the incoming records, which each run makes anew, and which is no part of
    /// what the office holds.
    std::string scratch;
  } cases[] = {
      {xq22, "vemo16.dbf", "ld/zr_vemo"},
      {zhdb_n1, "LD1011.txt", "ld/zr2_vemo"},
      {zhdb_n1, "I102.txt", "ld/zr2_vemo"},
  };
  write_sample_units(lj, kAnnualUnits, Table(lj, kAnnualUnits).schema(), {.count = 2000});
  for (void (*write)(Context&) : {xq21, zhdb_n2, zhdb_n3}) run(write);
  fill(kAnnualUnits, {unit("A")});
  for (const auto& each : cases) {
    const Path cut = medium.locate(each.file);
    const std::string whole = bytes_of(cut);
    const std::map<Path, std::string> before = snapshot(lj.path());
    // Cut to about half its length by another program as soon as the command has opened it, at the
    // end of a page, so that the next page cannot be had at all.
    bool opened = false;
    bool done = false;
    WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path& path) {
      if (!done && opened) {
        std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2 / 4096 * 4096);
        done = true;
      }
      if (operation == FileOperation::kRead && path == cut) opened = true;
    });
    Context cutting{{files, lj.path()}, ui};
    ui.messages.clear();
    ui.choose(medium.path()).act().close();
    each.import(cutting);

    EXPECT_TRUE(done) << each.file;
    EXPECT_THAT(
        ui.messages,
        ElementsAre(HasSubstr(each.file + "：读取时文件变短了，可能另一程序正在改写或替换它")))
        << each.file;
    std::map<Path, std::string> after = snapshot(lj.path());
    const Path scratch = lj.locate(table_file(each.scratch));
    after.erase(scratch);
    if (before.contains(scratch)) after[scratch] = before.at(scratch);
    EXPECT_THAT(changed(before, after), IsEmpty()) << each.file;
    EXPECT_EQ(lost_read(), std::nullopt);
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole;
  }
}

/// A backup of 2,000 units on the medium, and an office that holds unit A alone.
class ChangedBackup : public TransferTest {
 protected:
  ChangedBackup() {
    write_sample_units(lj, kAnnualUnits, Table(lj, kAnnualUnits).schema(), {.count = 2000});
    run(xq21);
    fill(kAnnualUnits, {unit("A")});
    // Written long ago, as a backup that comes in is: a change then shows in its time.
    std::filesystem::last_write_time(
        backup, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }

  /// Runs xq22 in a context whose files `change` the backup at the first step after `after` of
  /// `file`.
  void merge_while(FileOperation after, const Path& file, const std::function<void()>& change) {
    bool begun = false;
    bool done = false;
    WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path& path) {
      if (!done && begun) {
        done = true;
        change();
      }
      if (operation == after && path == file) begun = true;
    });
    Context changing{{files, lj.path()}, ui};
    ui.messages.clear();
    ui.choose(medium.path()).act().close();
    xq22(changing);
    EXPECT_TRUE(done);
  }

  const Path backup = medium.locate("vemo16.dbf");
};

TEST_F(ChangedBackup, ABackupRewrittenOrReplacedWhileItIsMergedIsRefusedByNameNotMixed) {
  const std::string whole = bytes_of(backup);
  // Another program's backup of the same length: the first quarter of the records stands in the
  // place of the last.
  const auto number_at = [&](std::size_t offset) {
    return static_cast<unsigned char>(whole[offset]) +
           256 * static_cast<std::size_t>(static_cast<unsigned char>(whole[offset + 1]));
  };
  const std::size_t header = number_at(8);
  const std::size_t quarter = 500 * number_at(10);
  std::string theirs = whole;
  theirs.replace(theirs.size() - 1 - quarter, quarter, whole.substr(header, quarter));
  const struct {
    const char* change;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"rewritten in place at its own length",
       [&] {
         std::fstream file(backup, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(static_cast<std::streamoff>(whole.size() - 1 - quarter));
         file << theirs.substr(theirs.size() - 1 - quarter, quarter);
       },
       "读取时文件被改写了，可能另一程序正在改写或替换它"},
      {"replaced by a file renamed into place",
       [&] {
         const Path beside = medium.path() / "new.dbf";
         std::ofstream(beside, std::ios::binary) << theirs;
         std::filesystem::rename(beside, backup);
       },
       "读取时文件被另一程序换成了别的文件"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.change);
    std::ofstream(backup, std::ios::binary | std::ios::trunc) << whole;
    std::filesystem::last_write_time(
        backup, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const std::map<Path, std::string> before = snapshot(lj.path());
    merge_while(FileOperation::kRead, backup, each.make);
    EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("vemo16.dbf：" + each.reason)));
    std::map<Path, std::string> after = snapshot(lj.path());
    const Path scratch = lj.locate(table_file("ld/zr_vemo"));
    after.erase(scratch);
    if (before.contains(scratch)) after[scratch] = before.at(scratch);
    EXPECT_THAT(changed(before, after), IsEmpty());
  }
  // The same file left alone goes through.
  std::ofstream(backup, std::ios::binary | std::ios::trunc) << theirs;
  ui.messages.clear();
  ui.choose(medium.path()).act().close();
  xq22(context);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("年报数据合并成功")));
}

TEST_F(ChangedBackup, ABackupCutOnlyAfterTheMergeStoredItsTableIsNoFailureOfTheMerge) {
  const std::string whole = bytes_of(backup);
  ui.choose(medium.path()).act().close();
  xq22(context);
  const std::string merged = bytes_of(lj.locate(table_file(kAnnualUnits)));
  fill(kAnnualUnits, {unit("A")});
  std::filesystem::last_write_time(
      backup, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

  // Cut while the merge still holds it, once the unit table is in place: within its last page, and
  // to half, at the end of a page.
  for (const std::size_t left : {whole.size() - 5, whole.size() / 2 / 4096 * 4096}) {
    SCOPED_TRACE(left);
    std::ofstream(backup, std::ios::binary | std::ios::trunc) << whole;
    fill(kAnnualUnits, {unit("A")});
    const ReadScope command;
    const Path units = lj.locate(table_file(kAnnualUnits));
    merge_while(FileOperation::kRename, units, [&] { std::filesystem::resize_file(backup, left); });
    EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("年报数据合并成功")));
    EXPECT_EQ(lost_read(), std::nullopt);
    EXPECT_EQ(bytes_of(units), merged);
  }
}
#endif

}  // namespace
}  // namespace vemo
