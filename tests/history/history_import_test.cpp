/*
 * Checks the commands that load a backup file from a chosen folder into a history table. Each test
 * writes a backup, queues the answers the ui will give, and only then runs the command, which
 * takes them in that order. The rows also pass through ld/zr_vemo, so both tables are checked.
 */
#include <filesystem>

#include "common/unit_table.h"
#include "history/commands.h"
#include "support/office.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

class HistoryImport : public OfficeTest {
 protected:
  /// Makes a backup of these units in the periodic layout.
  void back_up(std::string_view file, const std::vector<Values>& units) const {
    // The periodic table serves as scratch space: its units are replaced, and its schema becomes
    // the layout of the file.
    fill(kPeriodicUnits, units);
    const Table table(lj, kPeriodicUnits);
    write_table(medium, file, table.schema(), table.records(), Durability::kWorkFile);
  }

  TemporaryFolder medium;
};

TEST_F(HistoryImport, EachItemOfTheChoosersLoadsItsOwnFile) {
  const Lines files = {"vemo15",    "vemod1609", "vemo16",    "vemod1703",
                       "vemod1706", "vemod1603", "vemod1606", "vemod1609"};
  // The index is the unit's code, so the loaded row tells which file was read, even with the
  // earlier backups still in the folder. Items 0 and 1 belong to `drls1`, the rest to `drls2`
  // counted from 0 again.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string code = std::to_string(i);
    back_up(files[i], {unit(code)});
    ui.act(i < 2 ? i : i - 2).choose(medium.path()).act().close().close();
    (i < 2 ? drls1 : drls2)(context);
    EXPECT_THAT(rows("ld/" + files[i] + "b", "b01"), ElementsAre(code));
    EXPECT_EQ(ui.messages.back(), i == 0 || i == 2
                                      ? "年报数据合并|共装入 1 条记录,年报数据合并成功"
                                      : "定报数据合并|共装入 1 条记录,定报数据合并成功");
  }
}

TEST_F(HistoryImport, TheFileReplacesTheTableWholeAndUnmarked) {
  add("ld/vemo15b", {unit("OLD", {{"w02", "5"}})});
  // The code B stands twice on purpose: the load keeps both rows and the order of the file.
  back_up("vemo15", {unit("B", {{"bz1", "x"}, {"w12", "7"}}), unit("A"), unit("B")});
  ui.choose(medium.path()).act().close();
  ls11(context);
  for (const char* table : {"ld/vemo15b", "ld/zr_vemo"}) {
    EXPECT_THAT(rows(table, "b01 bz1 w12 w02"), ElementsAre("B|x|7|0", "A||0|0", "B||0|0"));
  }

  back_up("vemo15", {});
  ui.choose(medium.path()).act().close();
  ls11(context);
  EXPECT_THAT(rows("ld/vemo15b", "b01"), IsEmpty());
}

TEST_F(HistoryImport, NoFolderAMissingOrDamagedFileAndEscLeaveTheTableAsItWas) {
  add("ld/vemod1609b", {unit("OLD")});
  ui.act().choose(medium.path()).act().close();
  ls12(context);

  back_up("vemod1609", {unit("A"), unit("B")});
  ui.choose(medium.path()).act().escape();
  ls12(context);

  const Path file = medium.path() / "vemod1609.dbf";
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 100);
  ui.choose(medium.path()).act().close();
  ls12(context);

  // Four attempts give three messages, since Esc ends the second to last one silently.
  EXPECT_THAT(ui.messages, ElementsAre("|请选择要数据合并来源",
                                       HasSubstr("vemod1609.dbf文件请仔细查对，请按键继续！"),
                                       HasSubstr("vemod1609.dbf不完整")));
  EXPECT_THAT(rows("ld/vemod1609b", "b01"), ElementsAre("OLD"));
  EXPECT_THAT(rows("ld/zr_vemo", "b01"), IsEmpty());
}

}  // namespace
}  // namespace vemo
