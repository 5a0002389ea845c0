/*
 * Runs the entry screens in real Qt windows and checks what keys, clicks, pastes and input-method
 * text leave in the tables. Keys given to type are queued before the command starts; a callback
 * given to when acts once its slot is reached, and two callbacks for one slot serve its visits in
 * order. The command is then run and the stored rows are compared.
 */
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>

#include "common/unit_table.h"
#include "qt/cell_canvas.h"
#include "qt/look.h"
#include "qt/slot_edit.h"
#include "qt/windows.h"

namespace vemo {
namespace {

using CharWindows = WindowTest;

void commit_text(QWidget& slot, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(&slot, &event);
}

TEST_F(CharWindows, NoKeyIsLostFromOneWindowToTheNext) {
  add(kAnnualUnits, {unit("A00000001", {{"w01", "777"}})});
  // The code and the sequence number are left as soon as they are full.
  type("a00000001007\n\n12\t3x4", kDownKey, "5", kUpKey, kUpKey, "6", kPageDownKey);
  type("xn1", "008", "dropped", kEscapeKey, "y\n");
  run("m11");
  // w01 is 6 and not 126, because the first key in a slot entered again replaces what it held. w02
  // is 34 because the x is refused, and b0011 holds the 008 of the second pass. What b109 held
  // when Esc left it is not stored.
  EXPECT_THAT(rows(kAnnualUnits, "b0011 b109 w01 w02 w03"), ElementsAre("008||6|34|5"));
}

TEST_F(CharWindows, ChineseComesThroughTheInputMethodAndCountsInBytes) {
  when("cs3", [&](QWidget&) { QTest::mouseClick(&find("fr"), Qt::LeftButton); });
  when("fr", [&](QWidget& slot) {
    commit_text(slot, "😀");
    // At two bytes a character the name takes eight of the ten bytes and the 1 a ninth. The next
    // character needs two and is refused whole; the 2 then fills the slot, which moves on to name
    // by itself.
    commit_text(slot, "临江统计");
    commit_text(slot, "1");
    commit_text(slot, "局");  // Only one of the ten bytes is left.
    commit_text(slot, "2");
  });
  when("name", [&](QWidget&) { type(kEscapeKey); });
  run("ld11");
  EXPECT_THAT(rows("data", "fr"), ElementsAre("临江统计12"));
}

TEST_F(CharWindows, AClickGoesToASlotAndStoresTheOneLeft) {
  when("cs3", [&](QWidget& slot) {
    commit_text(slot, "1");
    QTest::mouseClick(&find("tele"), Qt::LeftButton);
  });
  when("tele", [&](QWidget&) { type("555\n"); });
  run("ld11");
  EXPECT_THAT(rows("data", "cs3 b02 tele"), ElementsAre("1||555"));
}

/// Shows `text` as being typed, as an input method does before the user chooses it.
void show_preedit(QWidget& slot, const QString& text) {
  QInputMethodEvent event(text, {});
  QApplication::sendEvent(&slot, &event);
}

TEST_F(CharWindows, WhatTheInputMethodStillShowsIsKeptWhenASlotIsLeftByAKeyOrAClick) {
  when("cs3", [&](QWidget&) { type("\t"); });
  when("b02", [&](QWidget& slot) {
    commit_text(slot, "临江");
    show_preedit(slot, "统计");
    type("\t");
  });
  when("dwfzr", [&](QWidget& slot) {
    commit_text(slot, "北京");
    show_preedit(slot, "统计");
    QTest::mouseClick(&find("b02"), Qt::LeftButton);
  });
  // The second visit to b02 ends with Esc, so the character that is only shown is lost, and the
  // name stored on the first visit stands.
  when("b02", [&](QWidget& slot) {
    show_preedit(slot, "局");
    type(kEscapeKey);
  });
  run("ld11");
  EXPECT_THAT(rows("data", "b02 dwfzr"), ElementsAre("临江统计|北京统计"));
}

TEST_F(CharWindows, TheBlanksThatAnInputMethodShowsBetweenSyllablesAreNotKept) {
  type("\n");
  when("b02", [&](QWidget& slot) {
    show_preedit(slot, "shang hai");
    type("\t");
  });
  when("dwfzr", [&](QWidget& slot) {
    show_preedit(slot, "张 三");
    type("\t");
  });
  when("fr", [&](QWidget&) { type(kEscapeKey); });
  run("ld11");
  EXPECT_THAT(rows("data", "b02 dwfzr"), ElementsAre("shanghai|张 三"));
}

TEST_F(CharWindows, LettersForTheInputMethodDoNotCarryTheWordIntoTheNextSlot) {
  // Letters may be pinyin that came too early for the input method, as keys or as its text: they
  // stay in the name when they fill it.
  std::string letters;
  type("\n");
  when("b02", [&](QWidget& slot) {
    // One byte short of full, so that the b committed next fills the slot exactly. The c and d
    // that follow must end there and not start the next slot.
    letters.assign(static_cast<SlotEdit&>(slot).slot().width - 1, 'a');
    type(letters);
  });
  // Waits until the queued letters have all reached the slot; a commit sent earlier could land
  // among them.
  when([&] { return find<QLineEdit>("b02").text() == qt_text(letters); },
       [&] {
         commit_text(find("b02"), "b");
         type("cd\n");
       });
  when("dwfzr", [&](QWidget&) { type(kEscapeKey); });
  run("ld11");
  EXPECT_THAT(rows("data", "b02 dwfzr"), ElementsAre(letters + "b|"));
}

TEST_F(CharWindows, OnlyNamesTakeTheInputMethodAndCodesRefuseChineseHoweverItComes) {
  add(kAnnualUnits, {unit("A00000001")});
  // Asked as Qt asks before it hands a key to the input method.
  const auto input_method = [](QWidget& slot) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(&slot, &query);
    return slot.objectName().toStdString() +
           (query.value(Qt::ImEnabled).toBool() ? " takes it" : " does not");
  };
  const auto paste = [](QWidget& slot, const QString& text) {
    QApplication::clipboard()->setText(text);
    qobject_cast<QLineEdit*>(&slot)->paste();
  };
  Lines seen;
  when("code", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    type("A00000001");
  });
  when("b0011", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    commit_text(slot, "上");
    paste(slot, "上海有限公司");
    type("007");
  });
  when("b109", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    // A paste that mixes digits and Chinese is refused whole, not cut down to its digits: b109
    // ends as 91310000 alone.
    paste(slot, "9131上海");
    commit_text(slot, "还");
    paste(slot, "91310000");
    type("\t");
  });
  when("b02", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    commit_text(slot, "上海");
    paste(slot, "有限公司");
    QTest::mouseClick(&find("w01"), Qt::LeftButton);
  });
  when("w01", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    // The slot that took the input method while it was being typed in no longer does so once the
    // focus is elsewhere.
    seen.push_back(input_method(find("b02")) + " when shown");
    // A letter typed here is a key that the slot refuses, not the start of a Chinese word.
    type("y", kPageDownKey);
  });
  when("answer", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    type("y");
  });
  when("code", [&](QWidget&) { type("\n"); });
  run("m11");
  EXPECT_THAT(seen, ElementsAre("code does not", "b0011 does not", "b109 does not", "b02 takes it",
                                "w01 does not", "b02 does not when shown", "answer does not"));
  EXPECT_THAT(rows(kAnnualUnits, "b0011 b109 b02 w01"), ElementsAre("007|91310000|上海有限公司|0"));
}

TEST_F(CharWindows, AStoredValueThatNoKeyTypesIsOpenedByAPasteShortenedAndTypedAnew) {
  add(kAnnualUnits, {unit("1101080一")});
  // The literal is split after the FF because a hex escape takes in every hex digit that follows,
  // and 0001 would join it. The byte is no valid character, so the slot shows a replacement sign
  // while the stored byte itself is kept.
  store_bytes(kAnnualUnits, 1, "b109",
              "9133\xFF"
              "0001");
  store_bytes(kAnnualUnits, 1, "w01", "12\x1A");
  const auto shown = [](QWidget& slot) {
    return qobject_cast<QLineEdit*>(&slot)->text().toStdString();
  };
  Lines seen;
  when("code", [&](QWidget& slot) {
    // Committed Chinese is refused in the code slot, which is why the first text seen is empty. A
    // paste of the same code is let in, and is the way to open such a unit.
    commit_text(slot, "1101080一");
    seen.push_back(shown(slot));
    QApplication::clipboard()->setText("1101080一");
    // Full, the slot is left by itself.
    QTest::keyClick(&slot, Qt::Key_V, Qt::ControlModifier);
  });
  when("b0011", [&](QWidget&) { type("\n"); });
  when("b109", [&](QWidget& slot) {
    QTest::keyClick(&slot, Qt::Key_End);
    QTest::keyClick(&slot, Qt::Key_Backspace);
    seen.push_back(shown(slot));
    type("\n");
  });
  when("b02", [&](QWidget&) { type("\n"); });
  when("w01", [&](QWidget& slot) {
    seen.push_back(shown(slot));
    // The first key replaces the whole stored text, so the byte that is no digit goes with it.
    type("7", kPageDownKey);
  });
  when("answer", [&](QWidget&) { type("y"); });
  when("code", [&](QWidget&) { type("\n"); });
  run("m11");
  EXPECT_THAT(seen, ElementsAre("", "9133\uFFFD000", "12\uFFFD"));
  EXPECT_EQ(field_bytes(kAnnualUnits, 1, "b109"),
            "9133\xFF"
            "000");
  EXPECT_THAT(rows(kAnnualUnits, "b01 w01"), ElementsAre("1101080一|7"));
}

TEST(Fonts, CourierIsFoundAndItsLettersFillTheirCells) {
  const QFont courier = courier_font();
  EXPECT_TRUE(QFontInfo(courier).fixedPitch()) << QFontInfo(courier).family().toStdString();
  // A Chinese font's Latin letters would leave gaps between the cells.
  EXPECT_NEAR(QFontMetrics(courier).horizontalAdvance("QAN102-2"), 8 * kCellWidth, kCellWidth / 2);
}

TEST_F(CharWindows, SlotsKeepTheirCellsAndATallWindowScrollsToThem) {
  add(kAnnualUnits, {unit("A00000001")});
  type("A00000001");
  when("b0011", [&](QWidget&) {
    // Both slots end at column 94: 84 + 10 here, and 16 + 78 for b02.
    EXPECT_EQ(find("w77").geometry(), CellCanvas::area_of({2, 84}, 1, 10));
    // Eighty bytes wide, but drawn only as far as the edge.
    EXPECT_EQ(find("b02").geometry(), CellCanvas::area_of({1, 16}, 1, 78));
    QTest::mouseClick(&find("b8001"), Qt::LeftButton);
  });
  when("b8001", [&](QWidget& slot) {
    const QRect screen = slot.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(front().geometry()));
    // The window is held to the screen, so a slot low in a tall form shows in full only after
    // scrolling.
    EXPECT_EQ(slot.visibleRegion().boundingRect(), slot.rect());
    type("\ny\n");
  });
  run("m11y");
}

}  // namespace
}  // namespace vemo
