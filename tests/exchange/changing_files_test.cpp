// Files from outside that change while a command reads them.

#include <filesystem>
#include <fstream>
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
#endif

}  // namespace
}  // namespace vemo
