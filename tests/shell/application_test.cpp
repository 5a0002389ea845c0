/*
 * Drives the shell through its two entries, run_by_name and run_menu, and checks the messages,
 * screens and files that result. The fixture is itself the main window that cApplication asks for
 * commands, so a test queues names in `choices` before it calls run_menu. The refusal tests depend
 * on how long an application object lives, since a start folder admits one at a time. The last
 * test walks the menu tree without running anything.
 */
#include "shell/application.h"

#include <deque>
#include <filesystem>

#include "files/error.h"
#include "files/pending_file.h"
#include "shell/commands.h"
#include "shell/menu.h"
#include "support/office.h"

namespace vemo {
namespace {

class Application : public OfficeTest, public MainWindow {
 protected:
  // An empty queue answers nullopt, which ends run_menu. A test that queues nothing therefore gets
  // a menu that starts and ends at once.
  std::optional<std::string> wait_for_command() override {
    if (choices.empty()) return std::nullopt;
    const std::string name = choices.front();
    choices.pop_front();
    return name;
  }
  void close_view() override {}
  void wait_for_view() override {}

  std::deque<std::string> choices;
  cApplication goapp{context, *this};
};

TEST_F(Application, TheParameterWindowStoresTheSlotsLeftAndCopiesTheName) {
  ui.type({"0001", "临江市统计局"}).fill({{"year", "2017"}, {"mom", "3"}});
  EXPECT_TRUE(goapp.run_by_name("ld11"));
  EXPECT_THAT(rows("data", "cs3 dwmc year mom"), ElementsAre("0001|临江市统计局|2017|3"));
  EXPECT_EQ(ui.screens.back()[11], "          报表年月: 2017 年 0  月");
}

TEST_F(Application, AnErrorIsShownWithItsNumberAndCommandAndTheMenuGoesOn) {
  // Three kinds of failure in one menu session: an emptied table, a missing file, and a browse
  // without data, whose message carries no number. run_menu still returns true, as none of them
  // ends the session.
  fill("data", {});
  lj.remove("ld/b07.dbf");
  choices = {"ld11", "m20", "browse_annual"};
  EXPECT_TRUE(goapp.run_menu());
  EXPECT_THAT(ui.messages,
              ElementsAre(HasSubstr("data.dbf中没有记录（错误号8，命令ld11，table.cpp第"),
                          HasSubstr("找不到文件ld/b07.dbf（错误号1，命令m20，"),
                          "无数据, 请按任意键返回！"));
}

TEST_F(Application, AFailureOfTheSystemIsShownWithTheSystemsNumberInPlaceOfTheProgramsOwn) {
  ErrorHandler(ui, "m10",
               Error(Fault::kFileAccess, "无法写入ld/vemo.dbf：磁盘读写错误").from_system(1117));
  EXPECT_THAT(
      ui.messages,
      ElementsAre(HasSubstr("磁盘读写错误（系统错误号1117，命令m10，application_test.cpp第")));
}

TEST_F(Application, RefusesToStartOutsideAStartFolderOrASecondTime) {
  const TemporaryFolder elsewhere;
  EXPECT_FALSE(cApplication({elsewhere, ui}, *this).run_menu());
  // The menu has ended here, but goapp still exists and keeps the folder, so another application
  // on the same context is refused.
  EXPECT_TRUE(goapp.run_menu());
  EXPECT_FALSE(cApplication(context, *this).run_by_name("m20"));
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("vemo-install"), HasSubstr("不能重复启动")));
}

TEST_F(Application, RefusesAStartFolderWhoseLockCannotBeTaken) {
  // A folder under the lock file's name cannot be opened as a file, which makes locking fail.
  std::filesystem::create_directory(lj.path() / path_of(kLockFile));
  EXPECT_FALSE(goapp.run_by_name("m20"));
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("无法锁定" + text_of(lj.locate(kLockFile)))));
}

TEST_F(Application, TheTemporariesThatKilledWritersLeftInTheStartFolderGoAtTheNextStart) {
  // As a writer killed before it put its file in place, or before it removed the old one, leaves
  // them.
  // Earlier versions wrote a table through NAME.dbf.tmp beside it.
  const Lines leftovers = {text_of(temporary_beside("data.dbf")),
                           text_of(temporary_beside(path_of("ld/vemo.dbf"))), "ld/VEMO.DBF.tmp"};
  // These must survive. The ending alone does not decide: ld/VEMO.DBF.tmp above goes, while
  // ld/vemo17.dbf.tmp stays.
  const Lines others = {"ld/vemo17.dbf.tmp", "ld/notes.~1.tmp", "ld/notes.txt.tmp",
                        "sjbf/vemo.dbf"};
  for (const std::string& file : leftovers) write_file(lj, file, "left over");
  for (const std::string& file : others) write_file(lj, file, "the user's");
  EXPECT_TRUE(goapp.run_by_name("m20"));
  for (const std::string& file : leftovers) EXPECT_FALSE(lj.has(file)) << file;
  for (const std::string& file : others) EXPECT_TRUE(lj.has(file)) << file;
}

// An item with a popup needs no command of its own, since its popup's items are checked in turn.
// The recursion ends where a popup is empty.
void expect_commands_behind(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    EXPECT_TRUE(!item.popup.empty() || find_command(item.command) != nullptr) << item.prompt;
    expect_commands_behind(item.popup);
  }
}

TEST(Menu, EveryBarRunsACommandOfTheList) {
  std::vector<MenuItem> pads = main_menu();
  pads.pop_back();  // The exit.
  expect_commands_behind(pads);
}

}  // namespace
}  // namespace vemo
