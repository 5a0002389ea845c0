// Fails each file operation of a command in turn.

#include <algorithm>
#include <mutex>

#include "files/error.h"
#include "files/pending_file.h"
#include "files/watched_file_system.h"
#include "support/working_office.h"

namespace vemo {
namespace {

using Script = std::function<void(ScriptedUi&, const Path& medium)>;

struct Case {
  std::string command;
  /// The files that it changes. Those of the medium begin with "~/".
  Lines files;
  Script script = [](ScriptedUi&, const Path&) {};
  /// How often they change, each time from one sound state to the next. Once, unless the command
  /// saves several things.
  std::size_t changes = 1;
};

void PrintTo(const Case& each, std::ostream* out) { *out << each.command; }

Script transfer(std::size_t kind = 0, const Lines& typed = {}) {
  return [=](ScriptedUi& ui, const Path& medium) {
    ui.choose(medium).act(kind);
    for (const std::string& text : typed) ui.type({text});
    ui.close();
  };
}

Script typing(const Lines& texts) {
  return [=](ScriptedUi& ui, const Path&) {
    for (const std::string& text : texts) {
      text == "PageDown" ? ui.leave(Departure::Way::kFinish) : ui.type({text});
    }
  };
}

class NothingIsLost : public ::testing::TestWithParam<Case> {
 protected:
  NothingIsLost() {
    // Work for every command: records that are in no backup, and that no command has yet seen.
    office.add("ld/vemo", {unit("A00000001")});
    office.add("ld/vemod", {unit("A00000001")});
    office.add("ld/vemo15b", {unit("A00000001")});
    office.add("lz/ld3", {{{"a1", "1A00000001"}, {"a0", "1"}, {"a3", "2"}, {"a4", "09"}}});
    office.add("lz/ld1", {{{"a1", "1A00000001"}, {"a5", "99"}, {"d1", "0"}}});
    for (const std::string& file : GetParam().files) original.push_back(bytes_of(file));
  }

  const Folder& folder_of(const std::string& file) const {
    return file.starts_with("~/") ? office.medium : office.lj;
  }
  static std::string name_of(const std::string& file) {
    return file.substr(file.starts_with("~/") ? 2 : 0);
  }
  std::string bytes_of(const std::string& file) const {
    return std::string(folder_of(file).read(name_of(file))->bytes());
  }

  /// What a reader finds: of a table, the records that its header counts.
  Lines state() const {
    Lines contents;
    for (const std::string& file : GetParam().files) {
      if (!file.ends_with(".dbf")) {
        contents.push_back(bytes_of(file));
        continue;
      }
      const Table table(folder_of(file), Path(name_of(file)).replace_extension().string());
      std::string& records = contents.emplace_back();
      for (const Record record : table.records()) records += record.bytes();
    }
    return contents;
  }

  void restore() const {
    for (std::size_t i = 0; i < original.size(); ++i) {
      const std::string& file = GetParam().files[i];
      write_file(folder_of(file), name_of(file), original[i], Durability::kWorkFile);
    }
  }

  /// Runs the command, calling `before_operation` before each of its file operations.
  Lines run(const std::function<void(FileOperation)>& before_operation) const {
    // Changes go to the medium on a thread of their own, so operations are counted one at a time.
    std::mutex one_at_a_time;
    WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path&) {
      const std::scoped_lock lock(one_at_a_time);
      before_operation(operation);
    });
    ScriptedUi ui;
    GetParam().script(ui, office.medium.path());
    run_by_name({{files, office.lj.path()}, ui}, GetParam().command);
    ui.drop_script();
    return ui.messages;
  }

  Lines temporary_files() const {
    Lines found;
    for (const Path& folder : {office.lj.path(), office.medium.path()}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") found.push_back(entry.path().string());
      }
    }
    return found;
  }

  WorkingOffice office{3};
  Lines original;
};

TEST_P(NothingIsLost, WhicheverFileOperationFails) {
  // What the files hold between two operations is also what a killed program would leave.
  std::vector<Lines> sound = {state()};
  std::size_t operations = 0;
  std::size_t locked_at = 0;
  const auto note_state = [&] {
    if (state() != sound.back()) sound.push_back(state());
  };
  run([&](FileOperation operation) {
    if (operation == FileOperation::kLock) locked_at = operations + 1;
    ++operations;
    note_state();
  });
  note_state();
  ASSERT_EQ(sound.size(), GetParam().changes + 1);
  // Once it holds the lock, the program looks for what killed writers left in the start folder and
  // each of its subfolders, asking of each whether it is on the start folder's volume before it
  // lists it. A failure there leaves the leftovers for the next start.
  const std::vector<FolderEntry> entries = office.lj.files().entries(office.lj.path());
  const std::size_t looked_for_leftovers =
      locked_at + 1 +
      2 * std::count_if(entries.begin(), entries.end(),
                        [](const FolderEntry& entry) { return entry.kind == EntryKind::kFolder; });

  for (std::size_t failing = 1; failing <= operations; ++failing) {
    SCOPED_TRACE(failing);
    restore();
    std::size_t count = 0;
    const Lines messages = run([&](FileOperation) {
      if (++count == failing) throw Error(Fault::kFileAccess, "磁盘读写错误");
    });
    // A later run may have less to do than the first, which emptied the summaries.
    if (count < failing) break;
    if (failing > locked_at && failing <= looked_for_leftovers) {
      ASSERT_THAT(messages, Not(Contains(HasSubstr("错误"))));
      ASSERT_TRUE(state() == sound.back());
      continue;
    }
    ASSERT_THAT(messages, ElementsAre(HasSubstr("磁盘读写错误")));
    ASSERT_TRUE(std::count(sound.begin(), sound.end(), state()) == 1);
    ASSERT_THAT(temporary_files(), IsEmpty());

    ASSERT_THAT(run([](FileOperation) {}), Not(Contains(HasSubstr("错误"))));
    ASSERT_TRUE(state() == sound.back());
  }
}

// One member of each frame, and more where members change their files in different ways.
const Case kCases[] = {
    {"ld11", {"data.dbf"}, typing({"0002", "新名"}), 3},
    {"clear_annual", {"ld/vemo.dbf"}, typing({"Y"})},
    {"m10", {"ld/vemo.dbf"}, typing({"B00000001", "", "新单位", "PageDown", "Y"}), 2},
    {"d11", {"ld/vemod.dbf"}, typing({"A00000001", "PageDown", "N", "2"}), 2},
    {"m111", {"ld/vemo.dbf"}, typing({"A00000001", "5"}), 2},
    {"m20", {"ld/vemo.dbf"}},
    {"d212", {"ld/vemod.dbf"}},
    {"m32p", {"ld/vemo.dbf"}},
    {"print_periodic_transcript", {"ld/vemod.dbf"}, typing({}), 2},
    {"compare_annual_prev_year", {"ld/vemo.dbf", "ld/vemo15b.dbf"}, typing({}), 2},
    {"xq21", {"~/vemo16.dbf"}, transfer()},
    {"xq22", {"ld/vemo.dbf"}, transfer()},
    {"zhdb_n3", {"ld/vemo.dbf", "~/I102.txt"}, transfer(), 2},
    {"zhdb_d1", {"ld/vemod.dbf"}, transfer()},
    {"zhdb_n4", {"ld/vemo.dbf"}, transfer()},
    {"sanshang", {"ld/mlk.dbf"}, transfer()},
    {"ls11", {"ld/vemo15b.dbf"}, transfer()},
    {"m61", {"ld/vemo.dbf", "lz/ld3.dbf"}, [](ScriptedUi& ui, const Path&) { ui.act(); }, 2},
    {"ld21", {"lz/ld1.dbf"}, typing({"1A00000001", "99", "5", "7"})},
    {"ld23", {"lz/ld3.dbf"}, typing({"1A00000001", "5", "新名"}), 2},
    {"ld41", {"lz/ld3.dbf", "lz/ld1.dbf"}, typing({""}), 2},
    {"bfdb", {"~/ld1s1706.dbf"}, transfer()},
    {"hbdb", {"~/ld1j1706.dbf", "lz/ld1.dbf"}, transfer(1, {"0002", "下级"}), 2},
    {"zhdb_d2old", {"~/ld1s1706.txt"}, transfer()},
    {"zhdb_d1old", {"lz/ld1.dbf"}, transfer()},
};

INSTANTIATE_TEST_SUITE_P(, NothingIsLost, ::testing::ValuesIn(kCases),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vemo
