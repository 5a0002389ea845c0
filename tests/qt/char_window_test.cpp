#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>

#include "common/unit_table.h"
#include "qt/cell_canvas.h"
#include "qt/look.h"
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
  EXPECT_THAT(rows(kAnnualUnits, "b0011 b109 w01 w02 w03"), ElementsAre("008||6|34|5"));
}

TEST_F(CharWindows, ChineseComesThroughTheInputMethodAndCountsInBytes) {
  when("cs3", [&](QWidget& slot) {
    commit_text(slot, "😀");
    commit_text(slot, "临江统计");
    commit_text(slot, "局");  // Only one of the nine bytes is left.
    commit_text(slot, "1");
  });
  when("b02", [&](QWidget&) { type(kEscapeKey); });
  run("ld11");
  EXPECT_THAT(rows("data", "cs3"), ElementsAre("临江统计1"));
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
  when("cs3", [&](QWidget& slot) {
    commit_text(slot, "临江");
    show_preedit(slot, "统计");
    type("\t");
  });
  when("b02", [&](QWidget& slot) {
    commit_text(slot, "北京");
    show_preedit(slot, "统计");
    QTest::mouseClick(&find("cs3"), Qt::LeftButton);
  });
  when("cs3", [&](QWidget& slot) {
    show_preedit(slot, "局");
    type(kEscapeKey);
  });
  run("ld11");
  EXPECT_THAT(rows("data", "cs3 b02"), ElementsAre("临江统计|北京统计"));
}

TEST_F(CharWindows, LettersForTheInputMethodDoNotCarryTheWordIntoTheNextSlot) {
  add(kAnnualUnits, {unit("A00000001")});
  // The sequence number is three wide, and digits that fill it move on; letters may be pinyin
  // that came too early for the input method, whether as keys or as its text.
  type("A00000001", "shang", "\n\n", kPageDownKey, "y");
  when("code", [&](QWidget&) { type("A00000001"); });
  when("b0011", [&](QWidget& slot) {
    commit_text(slot, "hai");
    type("\n\n", kPageDownKey, "y", "\n");
  });
  run("m11");
  EXPECT_THAT(rows(kAnnualUnits, "b0011 b109"), ElementsAre("hai|"));
}

TEST_F(CharWindows, OnlySlotsForTextTakeTheInputMethod) {
  add(kAnnualUnits, {unit("A00000001")});
  // Asked as Qt asks before it hands a key to the input method.
  const auto input_method = [](QWidget& slot) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(&slot, &query);
    return slot.objectName().toStdString() +
           (query.value(Qt::ImEnabled).toBool() ? " takes it" : " does not");
  };
  Lines seen;
  when("code", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    type("A00000001");
  });
  when("b0011", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    QTest::mouseClick(&find("w01"), Qt::LeftButton);
  });
  when("w01", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    seen.push_back(input_method(find("b0011")) + " when shown");
    // A letter typed here is a key that the slot refuses, not the start of a Chinese word.
    type("y", kPageDownKey);
  });
  when("answer", [&](QWidget& slot) {
    seen.push_back(input_method(slot));
    type("y");
  });
  when("code", [&](QWidget&) { type("\n"); });
  run("m11");
  EXPECT_THAT(seen, ElementsAre("code does not", "b0011 takes it", "w01 does not",
                                "b0011 does not when shown", "answer does not"));
  EXPECT_THAT(rows(kAnnualUnits, "w01"), ElementsAre("0"));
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
    EXPECT_EQ(find("w77").geometry(), CellCanvas::area_of({2, 84}, 1, 10));
    // Eighty bytes wide, but drawn only as far as the edge.
    EXPECT_EQ(find("b02").geometry(), CellCanvas::area_of({1, 16}, 1, 78));
    QTest::mouseClick(&find("b8001"), Qt::LeftButton);
  });
  when("b8001", [&](QWidget& slot) {
    const QRect screen = slot.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(front().geometry()));
    EXPECT_EQ(slot.visibleRegion().boundingRect(), slot.rect());
    type("\ny\n");
  });
  run("m11y");
}

}  // namespace
}  // namespace vemo
