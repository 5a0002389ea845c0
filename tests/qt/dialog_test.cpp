/*
 * Checks the message, confirm, form, folder and preview windows by driving them with real keys and
 * clicks. Many of the calls block until the window is answered, so keys are queued, or a callback
 * is registered with when, before the call, and keys left over serve the next window. A form
 * instead gives its caller one answer at a time through wait_for_button or wait_key, and the
 * caller may work in between.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "common/unit_table.h"
#include "qt/look.h"
#include "qt/windows.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

using Dialogs = WindowTest;

TEST_F(Dialogs, AMessageIsNinePixelsWideForEachByteButStaysOnTheScreen) {
  std::vector<QRect> seen;
  for (const int characters : {30, 300}) {
    std::string message;
    for (int i = 0; i < characters; ++i) message += "字";
    when("answer", [&](QWidget&) {
      seen.push_back(front().geometry());
      EXPECT_EQ(find<QLabel>("message").text().remove('\n').toStdString(), message);
      type(kEscapeKey, "\n");
    });
    program.ui().xqts2(message);
  }
  // Thirty characters of two bytes at nine pixels a byte make 30 * 2 * 9 = 540. The longer message
  // would need 5400, so it is broken into lines and held to the screen.
  EXPECT_EQ(seen.at(0).width(), 540);
  EXPECT_TRUE(front().screen()->availableGeometry().contains(seen.at(1)));
}

TEST_F(Dialogs, TheConfirmDialogClosesOnlyThroughItsButtons) {
  // Esc does nothing here and Enter presses the first button. In the second dialog Tab moves to
  // the other button and the blank presses it.
  type(kEscapeKey, "\n", "\t ");
  EXPECT_TRUE(program.ui().xqts1("确定吗？"));
  EXPECT_FALSE(program.ui().xqts1("确定吗？"));
}

TEST_F(Dialogs, TheKeyForAPromptPressesNoButton) {
  const std::unique_ptr<Form> form = program.ui().open_form({.action = "确认", .close = "返回"});
  // Each wait below uses up one key: the first Enter presses the action button, the second Enter
  // and the blank answer wait_key, and Esc closes. Once pressed, the action button is disabled, so
  // the second Enter cannot press it again.
  type("\n", "\n", " ", kEscapeKey);
  EXPECT_EQ(form->wait_for_button(), FormButton::kAction);
  EXPECT_FALSE(find("Command3").isEnabled());
  EXPECT_EQ(form->wait_key(), KeyPress::kOther);
  EXPECT_EQ(form->wait_key(), KeyPress::kOther);
  EXPECT_EQ(form->wait_for_button(), FormButton::kClose);
}

TEST_F(Dialogs, AListMakesOnlyTheItemsItShowsAndAnEmptyOneOffersNoAction) {
  std::size_t made = 0;
  const auto item = [&](std::size_t index) {
    ++made;
    return std::to_string(index);
  };
  std::unique_ptr<Form> form =
      program.ui().open_form({.list = DropDownList{.items = {100'000, item}}});
  // The blank opens the list, two steps down reach index 2, one Enter chooses it and the next
  // presses the action button.
  type(" ", kDownKey, kDownKey, "\n\n");
  EXPECT_EQ(form->wait_for_button(), FormButton::kAction);
  EXPECT_EQ(form->chosen_item(), 2U);
  EXPECT_LT(made, 2000U);

  // The first form is destroyed before the next is opened; assignment alone would open the second
  // while the first still stood.
  form.reset();
  form = program.ui().open_form({.list = DropDownList{}});
  type("\n");
  EXPECT_EQ(form->wait_for_button(), FormButton::kClose);
}

TEST_F(Dialogs, TheHeadingsOfAUnitListStandOverTheCodesAndTheNames) {
  add(kAnnualUnits, {unit("A00000001")});
  when("list", [&](QWidget& widget) {
    auto& list = static_cast<QComboBox&>(widget);
    const auto left_of = [&](const QString& text) {
      for (const QLabel* label : front().findChildren<QLabel*>()) {
        if (label->text() == text) return label->mapTo(&front(), QPoint()).x();
      }
      return -1;
    };
    const int code = left_of("单位代码");
    const int name = left_of("          单  位  名  称");
    // The code is drawn just inside the list's frame, and the name behind the code and a blank.
    const int list_left = list.mapTo(&front(), QPoint()).x();
    EXPECT_GT(code, list_left);
    EXPECT_LT(code, list_left + kCellWidth);
    // The offset is measured in the list's own font, because the name starts where the code and
    // its blank end.
    EXPECT_EQ(name - code, list.fontMetrics().horizontalAdvance("A00000001 "));
    type(kEscapeKey);
  });
  run("vemoxs");
}

TEST_F(Dialogs, TheFolderChooserGivesAFolderWithItsSeparatorOrNothing) {
  const TemporaryFolder medium;
  type(medium.path().string(), "\n");
  EXPECT_EQ(program.ui().choose_folder(lj.path().string(), "应用目录"),
            medium.path().string() + "/");
  type(kEscapeKey);
  EXPECT_EQ(program.ui().choose_folder("", ""), "");
}

TEST_F(Dialogs, AFolderThatIsTypedBeforeTheChooserHasTheFocusIsTakenAsTyped) {
  const TemporaryFolder medium;
  when("fileNameEdit", [&](QWidget& name) {
    // The focus is taken away from the chooser first, so that the path is typed while its name
    // field does not have it.
    program.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !name.hasFocus(); }));
    type(medium.path().string(), "\n");
  });
  EXPECT_EQ(program.ui().choose_folder("", ""), medium.path().string() + "/");
}

TEST_F(Dialogs, ThePeriodicViewStaysBesideTheMenuUntilTheNextCommand) {
  add(kPeriodicUnits, {unit("A00000001")});
  QWindow* main_window = program.window().windowHandle();
  const auto views = [&] { return program.window().findChildren<QTableView*>().size(); };
  QTest::keyClick(main_window, Qt::Key_C, Qt::AltModifier);
  type("3");
  // The next command is called only once the view stands, so that the callback after it can tell
  // that the view has gone.
  when([&] { return views() == 1; },
       [&] { QTest::keyClick(main_window, Qt::Key_A, Qt::AltModifier); });
  when("cs3", [&](QWidget&) {
    EXPECT_EQ(views(), 0);
    type(kEscapeKey);
    QTest::keyClick(main_window, Qt::Key_D, Qt::AltModifier);
  });
  EXPECT_TRUE(program.goapp().run_menu());
}

TEST_F(Dialogs, KeysTypedAheadReachTheRollUpOfAMergedSummary) {
  set_period("2017", 3);
  add(kI202Summary, {{{"a1", "201015"}, {"a5", " 9"}, {"a", "East"}},
                     {{"a1", "101015"}, {"a5", "26"}, {"a", "East"}}});
  const TemporaryFolder medium;
  // The rows go to the medium in this copy before the table is emptied, so what the merge brings
  // in can come only from there.
  std::filesystem::copy_file(lj.path() / "lz/ldjg1.dbf", medium.path() / "ld1j1703.dbf");
  fill(kI202Summary, {});
  // The kind, the folder, the confirmation, the prompt, the roll-up, the outcome; then away.
  type(kDownKey, "\t ", medium.path().string(), "\n", "\n", "\n", "0007", "West\n", "\n");
  type(kEscapeKey);
  run("hbdb");
  // The first digit of a1 is kept and the typed 0007 is put behind it: 201015 becomes 20007 and
  // 101015 becomes 10007.
  EXPECT_THAT(rows(kI202Data, "a1 a5 a"), ElementsAre("20007| 9|West", "10007|26|West"));
}

TEST_F(Dialogs, AButtonPressedBeforeTheFormWaitsCountsUnlessTheFormWorks) {
  const std::unique_ptr<Form> form = program.ui().open_form({.action = "确认", .close = "返回"});
  QTest::mouseClick(&find("Command3"), Qt::LeftButton);
  EXPECT_EQ(form->wait_for_button(), FormButton::kAction);
  // Working now: the close box is not yet an answer.
  front().close();
  type("\n");
  EXPECT_EQ(form->wait_for_button(), FormButton::kAction);
}

TEST_F(Dialogs, ThePreviewTurnsPagesAndPrintsThroughThePrinterDialog) {
  // The blank b12 gives each unit a line in the report, and forty of them need a second page.
  add(kAnnualUnits, std::vector<Values>(40, unit("A00000001", {{"b12", ""}})));
  const QString pdf = QString::fromStdString((lj.path() / "out.pdf").string());
  type(" ", kPageDownKey, "p");
  when([&] { return front().inherits("QPrintDialog"); },
       [&] {
         EXPECT_EQ(front().parentWidget()->findChild<QWidget*>("page_number")->property("value"),
                   2);
         // The last entry is the PDF file, whatever printers the machine has.
         find<QComboBox>("printers").setCurrentIndex(find<QComboBox>("printers").count() - 1);
         find<QLineEdit>("filename").setText(pdf);
         type("\n", kEscapeKey);
       });
  run("m20");

  // The pdftotext program must be installed for this check.
  const std::string text = output_of("pdftotext -layout " + pdf.toStdString() + " -");
  EXPECT_THAT(text, ::testing::ContainsRegex("A00000001 +单位A00000001 +营业状态填报范围不对"));
  EXPECT_THAT(text, HasSubstr("第2页 共2页"));
}

}  // namespace
}  // namespace vemo
