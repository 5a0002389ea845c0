/*
 * Runs the installer and the sample writer on temporary folders and compares what they leave
 * there, in an office that already exists and under long, forbidden or merely odd folder names.
 * Other tests read the installed classification tables and feed broken table definitions to their
 * reader. For long paths the expected files are made by the same tools in a short folder, so both
 * runs must use the same sources and the same sample count.
 */
#include "common/installation.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/table_definition.h"
#include "sample_office.h"
#include "support/office.h"

namespace vemo {
namespace {

using Installation = OfficeTest;

TEST_F(Installation, AddsWhatIsMissingAndTouchesNothingThatExists) {
  add("ld/vemo", {unit("A00000001")});
  // The table now stands under another spelling than ld/vemo.dbf. On a file system that tells case
  // apart, a lookup by exact name would miss it and put an empty table beside it.
  std::filesystem::rename(lj.locate("ld/vemo.dbf"), lj.path() / "ld/VEMO.DBF");
  write_file(lj, "ld/sh.toml", "the office's own");
  lj.remove("ld/cwc.dbf");

  // The result counts the files written, and cwc.dbf alone was missing.
  EXPECT_EQ(install(installation_sources(), lj), 1U);
  EXPECT_THAT(rows("ld/vemo", "b01"), ElementsAre("A00000001"));
  EXPECT_EQ(lj.read("ld/sh.toml")->bytes(), "the office's own");
  EXPECT_THAT(rows("ld/cwc", "cwyl"), IsEmpty());
}

/// A folder below `base` whose path is `length` characters long.
Path folder_of_length(const Path& base, std::size_t length) {
  Path folder = std::filesystem::absolute(base);
  for (std::size_t now = text_of(folder).size(); now < length; now = text_of(folder).size()) {
    // The 1 is the separator before each name. Names take up to 100 characters, but with 101 left
    // that would leave room for a separator and no name, so the path would end in a slash; 50 is
    // taken instead, which leaves 50 for the last name. A base that is already long enough never
    // gets here and comes back unchanged.
    const std::size_t left = length - now - 1;
    folder /= std::string(left > 100 && left < 102 ? 50 : std::min<std::size_t>(left, 100), 'a');
  }
  return folder;
}

/// Whether `made` holds the same files as `expected`, in the folders `inner` too.
void expect_same_files(const Folder& made, const Folder& expected,
                       const std::vector<std::string>& inner) {
  for (const std::string& step : inner) {
    SCOPED_TRACE(step);
    const Folder in_made(made.files(), made.path() / path_of(step));
    const Folder in_expected(expected.files(), expected.path() / path_of(step));
    std::vector<std::string> names = made.files().list(in_made.path());
    std::vector<std::string> wanted = expected.files().list(in_expected.path());
    std::sort(names.begin(), names.end());
    std::sort(wanted.begin(), wanted.end());
    // Differing names end the helper here, before a missing file's content would be dereferenced
    // below. Both lists are sorted first because a folder lists its entries in no fixed order.
    ASSERT_EQ(names, wanted);
    for (const std::string& name : names) {
      // A name in `inner` is a folder with no bytes to read; its own step compares what it holds.
      if (std::find(inner.begin(), inner.end(), name) != inner.end()) continue;
      EXPECT_EQ(in_made.read(name)->bytes(), in_expected.read(name)->bytes()) << name;
    }
  }
}

TEST(LongFolders, StartFoldersAndSamplesOfAnyLengthAreWhole) {
  const TemporaryFolder base;
  const Folder short_start(system_files(), base.path() / "s");
  const Folder short_sample(system_files(), base.path() / "b");
  const std::size_t installed = install(installation_sources(), short_start, Durability::kWorkFile);
  write_sample_backups(short_sample, 3);
  for (const std::size_t length : {259, 260, 300}) {
    SCOPED_TRACE(length);
    const Folder start(system_files(), folder_of_length(base.path() / "start", length));
    const Folder sample(system_files(), folder_of_length(base.path() / "sample", length));
    ASSERT_EQ(text_of(start.path()).size(), length);
    EXPECT_EQ(install(installation_sources(), start, Durability::kWorkFile), installed);
    expect_same_files(start, short_start, {"", "icon", "ld", "lz", "sjbf", "zh"});
    write_sample_backups(sample, 3);
    expect_same_files(sample, short_sample, {""});
  }
}

TEST(LongFolders, AFolderThatCannotBeNamedIsRefusedBeforeAnythingIsMade) {
  const TemporaryFolder base;
  const std::string trailing = "：目录名的末尾不能是空格或句点";
  // Each name is paired with the end of its message. In inner./start the refused name is the
  // parent's, so checking the last part of a path is not enough.
  const std::pair<std::string, std::string> refused[] = {
      {"trailing ", trailing},
      {"trailing.", trailing},
      {"inner./start", trailing},
#ifdef _WIN32
      // Windows takes these for devices, whatever follows the name, and in any folder of a path.
      {"CON", "：CON是设备名，不能用作目录名"},
      {"nul", "：nul是设备名，不能用作目录名"},
      {"AUX.dbf", "：AUX.dbf是设备名，不能用作目录名"},
      {"Com1", "：Com1是设备名，不能用作目录名"},
      {"LPT1.txt", "：LPT1.txt是设备名，不能用作目录名"},
      {"prn .x.y", "：prn .x.y是设备名，不能用作目录名"},
      {"com\u00b9", "：com\u00b9是设备名，不能用作目录名"},
      {"CONOUT$", "：CONOUT$是设备名，不能用作目录名"},
      {"lpt9/start", "：lpt9是设备名，不能用作目录名"},
      // Windows allows these in no name, and says only that it finds no such folder.
      {"a<b", "：目录名中有“<”，文件名和目录名中不能有<>:\"|?*"},
      {"what?/start", "：目录名中有“?”，文件名和目录名中不能有<>:\"|?*"},
      {"a|b", "：目录名中有“|”，文件名和目录名中不能有<>:\"|?*"},
      {"star*", "：目录名中有“*”，文件名和目录名中不能有<>:\"|?*"},
      {"say\"so", "：目录名中有“\"”，文件名和目录名中不能有<>:\"|?*"},
#endif
      {std::string(256, 'n'), "：文件名或路径太长"},
  };
  // Both tools that make folders refuse the same names; the samples write only short ones.
  const std::pair<std::string, std::function<void(const Folder&)>> tools[] = {
      {"vemo-install", [](const Folder& start) { install(installation_sources(), start); }},
      {"vemo-sample", [](const Folder& medium) { write_sample_backups(medium, 1); }},
  };
  for (const auto& [tool, make] : tools) {
    for (const auto& [name, reason] : refused) {
      if (tool == "vemo-sample" && reason.ends_with("文件名或路径太长")) continue;
      SCOPED_TRACE(tool + " " + name);
      const Folder start(system_files(), base.path() / path_of(name));
      EXPECT_THAT(error_of([&] { make(start); }),
                  testing::AllOf(testing::StartsWith("无法"), testing::EndsWith(reason)))
          << name;
      // Holds for nested names too: the parent must not be made before the refusal. It also gives
      // the next case an empty base.
      EXPECT_THAT(base.files().list(base.path()), IsEmpty()) << name;
    }
  }
  // Names that only begin or end like a device's are folders like any other.
  std::vector<std::string> folders = {"CONSOLE", "COM10", "LPT", "NULL.dbf",
                                      "aux_1",   "x.CON", "COM0"};
#ifndef _WIN32
  // Linux allows any character in a name but the slash.
  for (const char* name : {"a<b>", "what?", "a|b*", "say\"so\""}) folders.emplace_back(name);
#endif
  for (const std::string& name : folders) {
    SCOPED_TRACE(name);
    const Folder start(system_files(), base.path() / path_of(name));
    EXPECT_NO_THROW(install(installation_sources(), start, Durability::kWorkFile));
    EXPECT_TRUE(start.has("data.dbf"));
  }
}

TEST_F(Installation, HasTheWholeIndustryClassification) {
  const Lines classes = rows("ld/b07", "b07");
  const auto prefixes = [&](std::size_t size) {
    std::set<std::string> distinct;
    for (const std::string& code : classes) distinct.insert(code.substr(0, size));
    return Lines(distinct.begin(), distinct.end());
  };
  EXPECT_EQ(prefixes(4).size(), 1094U);
  EXPECT_EQ(prefixes(3).size(), 432U);
  EXPECT_EQ(prefixes(2).size(), 96U);
  // The set sorts and drops repeats, so equality also requires the shorter table to list each
  // prefix once, in ascending order.
  EXPECT_EQ(prefixes(3), rows("ld/b073", "b073"));
  EXPECT_EQ(prefixes(2), rows("ld/b072", "b072"));
}

TEST(TableDefinition, AMistakeIsAnErrorThatNamesTheFile) {
  const TemporaryFolder sources;
  // In turn: an empty file, an unknown field type, three decimals in a width of 3 with no room for
  // the point, a table defined like itself, a text of four GBK bytes for a field of 3, and a row
  // with two values for one field.
  for (const char* text :
       {"", "fields = ['a X 3']", "fields = ['a N 3.3']", "like = 't'",
        "fields = ['a C 3']\nrows = [['统计']]", "fields = ['a C 3']\nrows = [['1', '2']]"}) {
    write_file(sources, "t.dbf.toml", text, Durability::kWorkFile);
    EXPECT_THAT(error_of([&] { read_table_definition(sources, "t"); }), HasSubstr("t.dbf.toml"))
        << text;
  }
}

}  // namespace
}  // namespace vemo
