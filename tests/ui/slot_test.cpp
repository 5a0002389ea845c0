/*
 * Checks what a slot admits, how its text turns into stored bytes or a value, how the slots of a
 * window are walked, and how a text grid treats wide characters. The slot tests call the slot
 * directly, mostly over tables of cases. The walking tests queue moves on a scripted UI before
 * they call read_slots, then compare what the store callbacks collected. Widths count GBK bytes: a
 * Chinese character takes two, an ASCII one takes one.
 */
#include "support/office.h"
#include "ui/char_window.h"
#include "ui/text_grid.h"

namespace vemo {
namespace {

using Way = Departure::Way;

TEST(Slot, AdmitsOnlyWhatItsFieldCanHold) {
  struct Case {
    Slot slot;
    Lines admitted;
    Lines refused;
  };
  // Width 5 holds "统计1" exactly, while "统计局" needs six bytes. With two decimals, width 5 leaves
  // two whole digits before the point, so "12.34" passes and "123" does not. "-" and "-." pass
  // because a number goes through them while it is typed.
  const Case cases[] = {
      // Codes, dates and telephones are typed as keys: no Chinese, nor wide digits.
      {{.width = 12}, {"", "0571-8807 12", "2016.12.31", "a~b"}, {"统计", "１", "a\tb"}},
      {{.width = 5, .typing = Typing::kWords}, {"", "统计1"}, {"统计局", "😀", "a\tb"}},
      // Its mask says letters, whatever the slot says of words.
      {{.width = 3, .mask = Mask::kUpperCase, .typing = Typing::kWords}, {"AB1"}, {"上"}},
      {{.width = 3, .mask = Mask::kNumber}, {"-", "-12", "123"}, {"1234", "1.", "1-", "１", " "}},
      {{.width = 5, .mask = Mask::kNumber, .decimals = 2}, {"12.34", "-."}, {"123", "1.234"}},
      {{.width = 3, .mask = Mask::kDigitThenUpperCase}, {"1A"}, {"A1"}},
      {{.choices = "YN"}, {"", "Y"}, {"X"}},
  };
  for (const Case& each : cases) {
    for (const std::string& text : each.admitted) EXPECT_TRUE(each.slot.admits(text)) << text;
    for (const std::string& text : each.refused) EXPECT_FALSE(each.slot.admits(text)) << text;
  }
}

TEST(Slot, APasteIsTakenAsItStandsOnlyWhereACodeFindsAStoredUnit) {
  const Slot code{.width = 9, .mask = Mask::kUpperCase, .takes_paste_as_it_stands = true};
  const Slot telephone{.width = 12};
  EXPECT_TRUE(code.admits("1101080一", "1101080一", Entry::kPasted));
  EXPECT_FALSE(code.admits("1101080一"));
  // Typed behind a pasted character, a key is tried alone; a character that no key types is not.
  EXPECT_TRUE(code.admits("101080一1", "1", Entry::kTyped));
  EXPECT_FALSE(code.admits("101080一一", "一", Entry::kTyped));
  // Eight digits and one Chinese character make ten bytes, so the width refuses this even though
  // the key alone would pass.
  EXPECT_FALSE(code.admits("11010801一", "1", Entry::kTyped));
  // Six bytes fit easily into twelve; the refusal comes from the slot not taking pastes as they
  // stand.
  EXPECT_FALSE(telephone.admits("0571转", "0571转", Entry::kPasted));
}

TEST(Slot, WhatIsLeftOfAStoredByteThatBeginsNoCharacterKeepsItsBytes) {
  Slot slot{.width = 9};
  // The literal is split because a hex escape would otherwise swallow the digits after it.
  slot.show_stored(
      GbkView::of_bytes("9133\xFF"
                        "0001"));
  ASSERT_EQ(slot.value, "9133\uFFFD0001");
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"9133\uFFFD000",
       "9133\xFF"
       "000"},
      {"91330001", "91330001"},
      // Edited at both ends, and in the middle.
      {"133\uFFFD00",
       "133\xFF"
       "00"},
      {"9133\uFFFD上0001",
       "9133\xFF\xC9\xCF"
       "0001"},
      // U+FFFD that stood nowhere has no bytes.
      {"9133\uFFFD\uFFFD0001", std::nullopt},
  };
  for (const Case& each : cases) {
    const std::optional<Gbk> bytes = slot.bytes_of(each.text);
    EXPECT_EQ(bytes ? std::optional(std::string(bytes->view().bytes())) : std::nullopt, each.bytes)
        << each.text;
  }
  // The stray byte takes one byte of the width, not the two of its sign.
  EXPECT_TRUE(slot.admits("9133\uFFFD0002", "2", Entry::kTyped));
  EXPECT_FALSE(slot.admits("9133\uFFFD00012", "2", Entry::kTyped));
  EXPECT_FALSE(slot.admits("9133\uFFFD\uFFFD0001", "\uFFFD", Entry::kPasted));
}

TEST(Slot, ANumberSlotLeftWithWhatIsNoNumberHasNoValue) {
  Slot figure{.width = 6, .mask = Mask::kNumber, .value = "abc"};
  // Empty text and a lone minus count as zero; text that cannot become a number gives no value at
  // all.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"ab", std::nullopt}, {"12\uFFFD", std::nullopt}, {"", "0"}, {"-", "0"}, {"12", "12"}};
  for (const auto& [text, value] : cases) EXPECT_EQ(figure.value_of(text), value) << text;
  // Shortened, a stored value that the mask refuses stands while it is typed.
  EXPECT_TRUE(figure.admits("ab", "", Entry::kTyped));
  // Four characters fit the width of six, so it is the mask that refuses the added key.
  EXPECT_FALSE(figure.admits("abc1", "1", Entry::kTyped));
}

TEST(Slot, WhatIsInsertedLiesBetweenTheCommonBeginningAndEnd) {
  // In "aa" to "aaa" the common beginning already uses both old letters, so the common end must
  // not count them again. A pure deletion inserts nothing.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"abc", "abXc", "X"}, {"", "上海", "上海"},     {"上海", "上", ""},
      {"aa", "aaa", "a"},   {"上海", "上上海", "上"}, {"N", "Y", "Y"}};
  for (const auto& [before, after, inserted] : cases) {
    EXPECT_EQ(inserted_between(before, after), inserted) << before << " to " << after;
  }
}

class Reading : public ::testing::Test {
 protected:
  Reading() {
    for (int row = 0; row < 3; ++row) {
      // Each callback keeps its own row by value and puts it before the text, so "2c" means that
      // row 2 stored "c".
      slots.push_back({.at = {row, 0}, .width = 4, .store = [this, row](GbkView value) {
                         stored.push_back(std::to_string(row) + value.utf8());
                       }});
    }
  }

  bool read(const std::optional<PushButton>& button = std::nullopt) {
    return read_slots(*ui.open_window({.rows = 5, .columns = 10}), slots, button);
  }

  ScriptedUi ui;
  std::vector<Slot> slots;
  Lines stored;
};

TEST_F(Reading, StoresChangedSlotsAsTheyAreLeftAndEscDropsOnlyTheCurrentEdit) {
  // Going back from the first slot stays there, so "a" lands in row 0. The empty entry leaves row
  // 1 unchanged and unstored, "c" is stored in row 2 on the way back, and "b" in row 1 is dropped.
  ui.leave(Way::kPrevious).type({"a", ""}).leave(Way::kPrevious, "c").leave(Way::kCancel, "b");
  EXPECT_FALSE(read());
  EXPECT_THAT(stored, ElementsAre("0a", "2c"));
}

TEST_F(Reading, AnInvalidSlotStaysOpenAndPageDownKeepsTheCurrentOne) {
  slots[0].valid = [](std::string& text) { return text == "ok"; };
  // Both attempts with "no" ring the bell and keep row 0 open, whether the slot is left by typing
  // on or by finishing.
  ui.type({"no"}).leave(Way::kFinish, "no").leave(Way::kFinish, "ok");
  EXPECT_TRUE(read());
  EXPECT_THAT(stored, ElementsAre("0ok"));
  EXPECT_EQ(ui.bells, 2);
}

TEST_F(Reading, WithAButtonTheSlotsFormARing) {
  // Three empty entries reach the button, next wraps to row 0, and previous stores "a" and returns
  // to the button, where Enter ends the reading with true.
  ui.type({"", "", ""}).leave(Way::kNext).leave(Way::kPrevious, "a").leave(Way::kEnter);
  EXPECT_TRUE(read(PushButton{.at = {3, 0}}));
  EXPECT_THAT(stored, ElementsAre("0a"));
}

TEST(TextGrid, NeverKeepsHalfAChineseCharacter) {
  TextGrid grid(1, 9);
  // Five characters need ten columns; the last would be cut at the ninth, so it is left out whole.
  grid.write({0, 0}, "一二三四五");
  EXPECT_EQ(grid.row(0), "一二三四");
  // Columns 1 and 2 hold the second half of 一 and the first half of 二, so their other halves,
  // columns 0 and 3, turn blank.
  grid.write({0, 1}, "ab");
  EXPECT_EQ(grid.row(0), " ab 三四");
  EXPECT_EQ(grid.room_at({0, 3}), 1);
}

}  // namespace
}  // namespace vemo
