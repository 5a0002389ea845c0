// What a failure of the file layer tells: the place of the call that failed, and the reason.

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "files/error.h"
#include "files/pending_file.h"
#include "support/office.h"

namespace vemo {
namespace {

// Provokes failures in the system file layer and checks what the thrown errors tell. One test
// collects the source file and line that each error carries; the other checks the reason given for
// names holding a character that Windows forbids, or, elsewhere, that such names work.
TEST(FileFailures, EachNamesThePlaceOfTheCallThatFailed) {
  const TemporaryFolder folder;
  write_file(folder, "file", "not a folder");
  const Path missing = folder.path() / "none.dbf";
  // The parent here is a regular file, so both making and removing this path must fail.
  const Path under_a_file = folder.path() / "file" / "sub";
  const std::function<void()> failures[] = {
      [&] { system_files().read(missing); },
      [&] { system_files().open_for_update(missing); },
      [&] { system_files().create_folder(under_a_file); },
      [&] { system_files().remove(under_a_file); },
  };
  // A set merges equal places: if two of the four calls reported one shared line, its size would
  // be 3 and the last check would fail.
  std::set<std::pair<std::string, int>> places;
  for (const std::function<void()>& failure : failures) {
    try {
      failure();
      ADD_FAILURE() << "no failure";
    } catch (const Error& error) {
      // Only the file name is compared, so the folder part of the recorded path does not matter.
      const std::string file = Path(error.source_file()).filename().string();
      EXPECT_TRUE(file == "posix_file_system.cpp" || file == "windows_file_system.cpp") << file;
      places.insert({file, error.source_line()});
    }
  }
  EXPECT_EQ(places.size(), std::size(failures));
}

TEST(FileFailures, ANameWithACharacterThatWindowsAllowsInNoNameIsToldSo) {
  const TemporaryFolder folder;
  const std::pair<std::string, std::string> names[] = {
      {"a<b", "<"}, {"a>b", ">"}, {"a|b", "|"}, {"what?", "?"}, {"star*", "*"}, {"say\"so", "\""},
  };
  for (const auto& [name, character] : names) {
    SCOPED_TRACE(name);
#ifdef _WIN32
    const std::string reason =
        fmt::format("名称中有“{}”，文件名和目录名中不能有<>:\"|?*", character);
    // Only the ending is compared, since what precedes the reason may differ between the two
    // calls.
    EXPECT_THAT(error_of([&] { folder.create_folder(name); }), testing::EndsWith(reason));
    EXPECT_THAT(error_of([&] { write_file(folder, name + ".dbf", ""); }),
                testing::EndsWith(reason));
#else
    // Linux takes any character in a name but the slash.
    folder.create_folder(name);
    write_file(folder, name + "/t.dbf", "kept");
    EXPECT_EQ(folder.read(name + "/t.dbf")->bytes(), "kept");
#endif
  }
}

}  // namespace
}  // namespace vemo
