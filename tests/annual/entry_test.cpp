/*
 * Plays a clerk at the entry screens and checks what reaches the tables. The calls on `ui` queue
 * up answers that the command then uses, so a session must be queued before the command is called.
 * then() runs a check between two answers, while the command is still at work. One call of a
 * command can take several units, one code after another, which is why a single script may change
 * more than one record.
 */
#include <atomic>
#include <cerrno>

#include "annual/commands.h"
#include "common/unit_table.h"
#include "files/error.h"
#include "files/watched_file_system.h"
#include "support/office.h"

namespace vemo {
namespace {

using Entry = OfficeTest;
using Way = Departure::Way;

TEST_F(Entry, ANewUnitIsPrefilledFromTheRegisterAndEachSlotIsOnDiskOnceItIsLeft) {
  add("ld/lddm", {{{"b01", "AB3456789"}, {"b02", "旧名"}, {"dwfzr", "王一"}, {"axe", "98"}}});
  // The code typed in lower case still finds AB3456789 in the register. The register's name gives
  // way to the typed one, while 王一 fills both b033 and dwfzr. What stood in the slot left by Esc
  // is not stored: "dropped" is in none of the fields compared below.
  ui.type({"ab3456789", "91X", "临江机械厂"})
      .then([&] { EXPECT_THAT(rows(kAnnualUnits, "b02"), ElementsAre("临江机械厂")); })
      .leave(Way::kCancel, "dropped")
      .type({"y"});
  m10(context);
  EXPECT_THAT(rows(kAnnualUnits, "b01 b109 b02 no b033 dwfzr axe bz bz1 w52"),
              ElementsAre("AB3456789|91X|临江机械厂||王一|王一|98|1|1|0"));
}

TEST_F(Entry, AShortOrHyphenatedCodeEndsTheScreen) {
  // The script holds nothing but the code, so each call has to end after one screen and without
  // adding a unit.
  for (const char* code : {"", "12345678", "12345678-"}) {
    ui.type({code});
    m10(context);
  }
  EXPECT_THAT(rows(kAnnualUnits, "b01"), IsEmpty());
  EXPECT_EQ(ui.screens.size(), 3U);
}

TEST_F(Entry, AnsweringNoLeadsToCorrectionOrDeletion) {
  add(kAnnualUnits, {unit("A00000001"), unit("A00000002"), unit("A00000003")});
  // One call of m10 handles both units. After n and 1 the same unit is open again with the 0111 of
  // the first pass kept, so the second pass needs to fill only b08.
  ui.type({"A00000001"}).fill({{"b07", "0111"}}).type({"n", "1"}).fill({{"b08", "20"}});
  ui.leave(Way::kCancel);  // No answer counts as yes.
  ui.type({"A00000002"}).fill({}).type({"N", "2"});
  m10(context);
  EXPECT_THAT(rows(kAnnualUnits, "b01 b07 b08"),
              ElementsAre("A00000001|0111|20", "A00000003|1310|10"));
}

TEST_F(Entry, ALabourScreenDefaultsBlankSignatoriesAndEndsWithTheAveragesOfAllUnits) {
  add(kAnnualUnits,
      {unit("A00000001", {{"fr", "李二"}, {"tele", "111"}, {"tele1", "222"}}),
       unit("A00000002", {{"w12", "1"}, {"w08", "16"}, {"wa2", "5"}, {"w81", "9"}, {"w76", "2"}})});
  ui.type({"A00000001"}).fill({{"w08", "4"}, {"w12", "120"}}).type({"Y", "A00000009"});
  m11(context);
  // wa1 is w12 / w08 * 1000: 120 / 4 gives 30000, and 1 / 16 gives 62.5, rounded to 63, for a unit
  // that was not opened. Its old wa2 of 5 is reset to 0. The blank fr1 takes the value of fr,
  // while tele1 was filled and stays.
  EXPECT_THAT(rows(kAnnualUnits, "fr1 tele1 bz wa1 wa2 wa86"),
              ElementsAre("李二|222|1|30000|0|0", "|||63|0|0"));
  EXPECT_THAT(ui.said, Contains("该单位法人表101-1未录,不能录入QAN102-2表.按任意键退出"));

  m11y(context);
  // Only m11y works out wa86: 9 / 2 * 1000 = 4500.
  EXPECT_THAT(rows(kAnnualUnits, "wa86"), ElementsAre("0", "4500"));
}

TEST_F(Entry, AChangeThatDoesNotReachTheMediumNamesItsUnitBeforeTheNextUnitIsAskedFor) {
  struct Screen {
    void (*command)(Context&);
    Values filled;
    /// Where the screen asks whether the unit is right.
    bool confirmed;
  };
  const Screen screens[] = {
      {m10, {{"b07", "0111"}}, true},
      {m111, {{"r27", "2"}}, false},
  };
  for (const Screen& screen : screens) {
    // Already opened once, so that the figure is the only change of the unit.
    fill(kAnnualUnits,
         {unit("A00000001", {{"bz", "1"}, {"bz1", "1"}, {"gzw", "1"}}), unit("A00000002")});
    WatchedFileSystem failing(system_files(), [](FileOperation operation, const Path&) {
      if (operation == FileOperation::kFlush) {
        throw Error(Fault::kFileAccess, "无法写入ld/vemo.dbf：磁盘读写错误").from_system(EIO);
      }
    });
    std::atomic<bool> next_unit_asked_for = false;
    ui.type({"A00000001"}).fill(screen.filled);
    // m111 does not ask, and would take the y for the next code.
    if (screen.confirmed) ui.type({"y"});
    ui.then([&] { next_unit_asked_for = true; }).type({"A00000002"});

    Context on_failing_medium{{failing, lj.path()}, ui};
    long long system_code = 0;
    // The inner catch notes the system code and rethrows the same error, of which error_of() gives
    // the text. Both must survive the wrapping: the unit's code in front of the message, and the
    // EIO of the cause.
    EXPECT_EQ(error_of([&] {
                try {
                  screen.command(on_failing_medium);
                } catch (const Error& error) {
                  system_code = error.system_code();
                  throw;
                }
              }),
              "单位A00000001的修改未能存盘：无法写入ld/vemo.dbf：磁盘读写错误");
    EXPECT_EQ(system_code, EIO);
    EXPECT_FALSE(next_unit_asked_for);
    // A00000002 is still queued after the failure and would be the first answer to the next
    // screen.
    ui.drop_script();
  }
}

TEST_F(Entry, TheLabourLinesFillTheLeftColumnAndThenTheRight) {
  add(kAnnualUnits, {unit("A00000001", {{"w01", "7"}, {"w09", "6"}, {"w77", "5"}, {"w96", "4"}})});
  ui.type({"A00000001"});
  m11(context);
  EXPECT_EQ(
      ui.screens[1][2],
      " 一、从业人员年末人数              01 7            在岗职工                       096");
  EXPECT_THAT(ui.screens[1][17], HasSubstr("五、直接管理的劳务外包人员年末人数964"));

  // Without this, index 1 would still mean a screen of m11.
  ui.screens.clear();
  ui.type({"A00000001"});
  m11y(context);
  EXPECT_THAT(ui.screens[1][2], HasSubstr("专业技术人员                  775"));
  EXPECT_THAT(ui.screens[1][24], HasSubstr("五、直接管理的劳务外包人员年末人数964"));
  EXPECT_THAT(ui.screens[1][28], HasSubstr("中层及以上管理人员            76"));
}

TEST_F(Entry, TheSheetScreenMarksTheUnitAndEditsOnlyItsOwnLines) {
  add(kAnnualUnits, {unit("A00000001", {{"w05", "10"}})});
  // The 3 lands in r03, because w05 is shown on this screen but is no slot, and so keeps its 10.
  ui.type({"A00000001", "3"}).fill({{"r27", "2"}}).type({"12345678-"});
  m111(context);
  EXPECT_THAT(rows(kAnnualUnits, "gzw bz w05 r03 r27"), ElementsAre("1||10|3|2"));
  EXPECT_THAT(ui.screens[1][2], HasSubstr("在岗职工年末人数  02          10"));
  EXPECT_THAT(ui.said, Contains("该单位I102-2表不存在,不能录入附表.按任意键退出"));
}

TEST_F(Entry, AUnitWhoseCodeNoKeyTypesOpensOnEveryScreenFromAPasteAndCanBeDeleted) {
  // Merged in from a backup: the code ends in a Chinese character.
  const std::string code = "1101080一";
  const std::string code_bytes = "1101080\xD2\xBB";
  add(kAnnualUnits, {unit(code, {{"w05", "10"}}), unit("A00000002")});
  struct Screen {
    void (*command)(Context&);
    std::string field;
    std::string value;
  };
  const Screen screens[] = {
      {m10, "b07", "0111"}, {m11, "w01", "5"}, {m11y, "w77", "4"}, {m111, "r27", "2"}};
  for (const Screen& screen : screens) {
    // The code has to be pasted, since a slot for codes refuses Chinese that is typed. The unit is
    // not filled anew between the passes, so its code must come through every screen byte for
    // byte.
    ui.paste(Way::kEnter, code).fill({{screen.field, screen.value}});
    if (screen.command != m111) ui.type({"Y"});
    screen.command(context);
    EXPECT_EQ(rows(kAnnualUnits, screen.field).front(), screen.value);
    EXPECT_EQ(field_bytes(kAnnualUnits, 1, "b01"), code_bytes);
  }
  ui.paste(Way::kEnter, code).fill({}).type({"N", "2"});
  m10(context);
  EXPECT_THAT(rows(kAnnualUnits, "b01"), ElementsAre("A00000002"));
}

TEST_F(Entry, WhatIsLeftOfAStoredByteThatBeginsNoCharacterKeepsItsBytes) {
  struct Case {
    std::string field;
    /// In GBK, with a byte that begins no character.
    std::string stored;
    /// What the clerk leaves in the slot, which shows that byte as U+FFFD.
    std::string left;
    std::string kept;
  };
  // The literals are split after \xFF because a hex escape takes in every hex digit that follows,
  // so the zeros would become part of it. In the fourth case B5 cannot form a character with the
  // blank after it: it shows as U+FFFD, the blank stays a character of its own, and both keep
  // their bytes when the last character is cut off.
  const Case cases[] = {
      // Keys: shortened at the end, the stray byte taken out, a digit typed after it.
      {"b109",
       "9133\xFF"
       "0001",
       "9133\uFFFD000",
       "9133\xFF"
       "000"},
      {"b109",
       "9133\xFF"
       "0001",
       "91330001", "91330001"},
      {"b109",
       "9133\xFF"
       "0001",
       "9133\uFFFD00012",
       "9133\xFF"
       "00012"},
      // Words: shortened, and a word typed before it.
      {"b02", "\xC1\xD9\xBD\xAD\xB5 \xBB\xFA\xD0\xB5\xB3\xA7", "临江\uFFFD 机械",
       "\xC1\xD9\xBD\xAD\xB5 \xBB\xFA\xD0\xB5"},
      // B5 FF shows as one character.
      {"b02", "\xB5\xFF", "新\uFFFD", "\xD0\xC2\xB5\xFF"},
  };
  for (const Case& each : cases) {
    fill(kAnnualUnits, {unit("A00000001")});
    store_bytes(kAnnualUnits, 1, each.field, each.stored);
    ui.type({"A00000001"}).fill({{each.field, each.left}}).type({"Y"});
    m10(context);
    EXPECT_EQ(field_bytes(kAnnualUnits, 1, each.field), each.kept) << each.left;
  }
}

TEST_F(Entry, AFigureStoredAsNoNumberIsShownAndKeptUntilItIsTypedAnew) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  // None of these reads as a number, so value_of() gives nothing for them, and leaving the slot
  // must not write a 0 over the stored bytes.
  const Case cases[] = {
      {"\xA3\xB1", "１"}, {"12\x1A", "12\uFFFD"}, {"\xB5\xB5", "档"}, {"abc", "abc"}};
  for (const Case& each : cases) {
    fill(kAnnualUnits, {unit("A00000001")});
    store_bytes(kAnnualUnits, 1, "w01", each.stored);
    // Passed over, and the unit confirmed: the figure stays as it is stored, not as 0.
    ui.type({"A00000001"}).fill({{"w02", "3"}}).type({"Y"});
    m11(context);
    EXPECT_EQ(ui.slots_put.at("w01").value, each.shown);
    EXPECT_EQ(field_bytes(kAnnualUnits, 1, "w01"), each.stored);
    EXPECT_THAT(rows(kAnnualUnits, "w02"), ElementsAre("3"));

    // The typed 7 shares no character with the stored texts, so nothing of their bytes is left.
    ui.type({"A00000001"}).fill({{"w01", "7"}}).type({"Y"});
    m11(context);
    EXPECT_THAT(rows(kAnnualUnits, "w01"), ElementsAre("7"));
  }
}

}  // namespace
}  // namespace vemo
