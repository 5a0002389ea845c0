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

class Reading : public ::testing::Test {
 protected:
  Reading() {
    for (int row = 0; row < 3; ++row) {
      slots.push_back({.at = {row, 0}, .width = 4, .store = [this, row](const std::string& value) {
                         stored.push_back(std::to_string(row) + value);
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
  ui.leave(Way::kPrevious).type({"a", ""}).leave(Way::kPrevious, "c").leave(Way::kCancel, "b");
  EXPECT_FALSE(read());
  EXPECT_THAT(stored, ElementsAre("0a", "2c"));
}

TEST_F(Reading, AnInvalidSlotStaysOpenAndPageDownKeepsTheCurrentOne) {
  slots[0].valid = [](std::string& text) { return text == "ok"; };
  ui.type({"no"}).leave(Way::kFinish, "no").leave(Way::kFinish, "ok");
  EXPECT_TRUE(read());
  EXPECT_THAT(stored, ElementsAre("0ok"));
  EXPECT_EQ(ui.bells, 2);
}

TEST_F(Reading, WithAButtonTheSlotsFormARing) {
  ui.type({"", "", ""}).leave(Way::kNext).leave(Way::kPrevious, "a").leave(Way::kEnter);
  EXPECT_TRUE(read(PushButton{.at = {3, 0}}));
  EXPECT_THAT(stored, ElementsAre("0a"));
}

TEST(TextGrid, NeverKeepsHalfAChineseCharacter) {
  TextGrid grid(1, 9);
  grid.write({0, 0}, "一二三四五");
  EXPECT_EQ(grid.row(0), "一二三四");
  grid.write({0, 1}, "ab");
  EXPECT_EQ(grid.row(0), " ab 三四");
  EXPECT_EQ(grid.room_at({0, 3}), 1);
}

}  // namespace
}  // namespace vemo
