/*
 * Feeds scripted input to the backup form xq21, its periodic counterpart xq21d and the merge form
 * xq22, then compares what they said and which tables they left. The script is queued on ui before
 * a form is called, since the form takes its answers from there while it runs. Messages pile up
 * across calls within a test, so one expected list can cover several runs.
 */
#include "exchange/file_transfer_form.h"

#include <fmt/core.h>

#include <cstdlib>
#include <memory>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "files/watched_file_system.h"
#include "support/medium.h"

namespace vemo {
namespace {

using TransferForm = TransferTest;

TEST_F(TransferForm, APeriodThatIsUnsetOrNoFileNameClosesIt) {
  // Each pair spoils one thing: no year, month 0, or a year of four characters that are not all
  // digits, which a check of the length alone would let pass.
  const std::pair<std::string, int> periods[] = {{"", 3}, {"2017", 0}, {"20./", 3}, {"20*7", 3}};
  add(kPeriodicUnits, {unit("A")});
  for (const auto& [year, month] : periods) {
    set_period(year, month);
    ui.said.clear();
    ui.choose(medium.path()).act().act();
    xq21d(context);
    ui.drop_script();
    EXPECT_THAT(ui.said, ElementsAre(" 定报日期没有设定，请做<参数设置>")) << year;
  }
  EXPECT_THAT(medium.files().list(medium.path()), IsEmpty());
}

TEST_F(TransferForm, AnUntouchedFolderBoxIsTheFirstDrive) {
  add(kAnnualUnits, {unit("A")});
#ifdef _WIN32
  // A user without administrator's rights cannot write there, and a test writes only into its own
  // folders: the backup is declined at the prompt.
  ui.act().escape().act();
  xq21(context);
  ui.drop_script();
  EXPECT_THAT(ui.said, ElementsAre("数据将备份在目录c:\\下，请按回车键继续 !",
                                   "程序被中止执行, 请按回车键继续 !"));
#else
  // Where drives have no letters, the user's home stands for the first one.
  const std::string first_drive = aa;
  // Copied into a string, because the setenv below may overwrite what getenv points to.
  const std::string home = std::getenv("HOME");
  setenv("HOME", text_of(medium.path()).c_str(), 1);
  // A shared_ptr runs its deleter even for a null pointer, so HOME is put back when the scope
  // ends, also after an exception.
  const std::shared_ptr<void> restore(nullptr, [&](void*) { setenv("HOME", home.c_str(), 1); });
  ui.act().act().close();
  xq21(context);
  EXPECT_THAT(ui.said, Contains("数据将备份在目录" + first_drive + "下，请按回车键继续 !"));
  EXPECT_TRUE(Folder(system_files(), path_of(first_drive)).has("vemo16.dbf"));
#endif
}

TEST_F(TransferForm, WithoutAFolderAMergeIsRefusedAndABackupGoesToTheStartFolder) {
  add(kAnnualUnits, {unit("A")});
  // The first act meets an untouched box, the second a box that was filled and emptied again,
  // hence the same refusal twice.
  ui.act().choose(medium.path()).choose("").act().close();
  xq22(context);
  EXPECT_THAT(ui.messages, ElementsAre("|请选择要数据合并来源", "|请选择要数据合并来源"));
  EXPECT_FALSE(lj.has("ld/zr_vemo.dbf"));

  ui.choose("").act();
  xq21(context);
  EXPECT_THAT(ui.said, Contains("数据将备份在目录下，请按回车键继续 !"));
  EXPECT_THAT(rows("vemo16", "b01"), ElementsAre("A"));
}

TEST_F(TransferForm, EscAtThePromptOrAnEmptyTableClosesIt) {
  ui.choose(medium.path()).act().act();
  xq21(context);
  ui.drop_script();
  EXPECT_THAT(ui.messages, ElementsAre("数据备份|年报表数据无数据，不能备份"));

  add(kAnnualUnits, {unit("A")});
  const Path diskette = path_of("A:/").make_preferred();
  for (const auto form : {xq21, xq22}) {
    ui.choose(diskette).act().escape().act();
    form(context);
    ui.drop_script();
  }
  EXPECT_THAT(
      ui.said,
      ElementsAre(fmt::format("请插入第 1号软盘在{}驱动器，请按回车键继续 !", text_of(diskette)),
                  "程序被中止执行, 请按回车键继续 !", "请插入需合并的软盘，然后按回车键！",
                  "程序被中止执行, 请按回车键返回!"));
  // Declining the prompt still leaves the unit in sjbf/vemo, while the merge table has no rows.
  EXPECT_THAT(rows("sjbf/vemo", "b01"), ElementsAre("A"));
  EXPECT_THAT(rows("ld/zr_vemo", "b01"), IsEmpty());
}

TEST_F(TransferForm, ABackupNeedsAMediumWithRoomForOneRecord) {
  struct NearlyFull : WatchedFileSystem {
    using WatchedFileSystem::WatchedFileSystem;
    std::uint64_t free_bytes(const Path& /*folder*/) override { return free++; }
    std::uint64_t free = 0;
  } files(system_files(), [](FileOperation, const Path&) {});
  add(kAnnualUnits, {unit("A")});
  // One byte short of 4000 plus a record. With records of 500 bytes the first act sees 4499 and is
  // refused; free_bytes then returns 4500, so the second act succeeds.
  files.free = 4000 + Table(lj, kAnnualUnits).schema().record_size() - 1;
  Context cramped{{files, lj.path()}, ui};
  ui.choose(medium.path()).act().act().close();
  xq21(cramped);

  ui.choose(medium.path() / "gone").act();
  xq21(context);
  EXPECT_THAT(ui.messages,
              ElementsAre("软盘空间不够!", HasSubstr("成功"),
                          HasSubstr(text_of(Path("gone") / "") + "：文件或目录不存在")));
}

}  // namespace
}  // namespace vemo
