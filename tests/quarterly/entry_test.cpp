/*
 * Plays a user's session with the entry commands and checks the tables it leaves. ld21 enters data
 * records, ld23 describes the forms in the code table, and ld431a and ld431c clear the data and
 * the codes. The answers form one queue that the command uses up in order, so a prompt added to or
 * dropped from a command shifts all the answers after it. ui.said and ui.screens keep what the
 * user was told and shown.
 */
#include "quarterly/commands.h"
#include "quarterly/invented_forms.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

using I202Entry = OfficeTest;
using Way = Departure::Way;

TEST_F(I202Entry, ABareCodeIsCompletedAndANewRowTakesTheCodesOfItsForm) {
  // The codes arrive in the data under other names in part: c18, c09, c07 and c007 become b18,
  // b09, b07 and b007.
  const Values codes = {{"a2", "2"},   {"b001", "010000"}, {"b0011", "007"}, {"c18", "110"},
                        {"c09", "20"}, {"c07", "13"},      {"c007", "1310"}, {"axe", "98"}};
  add(kI202Codes, {basic_form("412345678X"), basic_form("212345678X", codes)});
  // Both forms end in this code. The one with prefix 2 is opened, although 4 stands first in the
  // table, and the small x becomes a capital.
  ui.type({"12345678x"}).leave(Way::kEnter).leave(Way::kEnter);
  ui.fill({{"d1", "12"}, {"d30", "3"}});
  // 27 is refused, as composite rows run from 1 to 26. Cancelling the figures of row 7 still
  // leaves its record, with zeros.
  ui.type({"27", "7"}).leave(Way::kCancel).leave(Way::kEnter);
  ui.type({"6", "1NOBODY"});
  ld21(context);

  EXPECT_THAT(rows(kI202Data, "a1 a5 a a2 a3 a4 b001 b0011 b18 b09 b07 b007 axe d1 d30"),
              ElementsAre("212345678X|99|单位212345678X|2|2| 9|010000|007|110|20|13|1310|98|12|3",
                          "212345678X| 7|单位212345678X|2|2| 9|010000|007|110|20|13|1310|98|0|0"));
  EXPECT_EQ(ui.said.back(), "    该代码不存在,请先录入代码.按任意键返回");
}

TEST_F(I202Entry, AFormWhoseCodeNoKeyTypesOpensFromAPaste) {
  add(kI202Codes, {basic_form("21101080一")});
  add(kI202Data, {data_record("21101080一", "99")});
  ui.paste(Way::kEnter, "21101080一");
  ld21(context);
  // Found, it asks for the row.
  EXPECT_THAT(ui.said, Contains("回车返回，基层序号99，综合序号 1～26。"));
  EXPECT_THAT(ui.said, Not(Contains("    该代码不存在,请先录入代码.按任意键返回")));
}

TEST_F(I202Entry, AfterPagingANewRowBelongsWhollyToTheFormShown) {
  add(kI202Codes, {basic_form("1A", {{"c18", "110"}}), basic_form("2B", {{"c18", "120"}})});
  add(kI202Data, {data_record("3GONE", "99", {{"b18", "130"}}), data_record("2B", "99"),
                  data_record("1A", "99")});
  ui.type({"1A", "99", "1", "2", "4", "5"}).leave(Way::kFinish);
  ui.type({"99", "2", "2", "x"}).fill({{"d2", "8"}}).type({"6"});
  ld21(context);

  // The new row of 2B takes b18 from its own form, 120, and not the 110 of 1A opened before it.
  // 3GONE has no form, so its new row takes name and b18 from its existing record.
  EXPECT_THAT(rows(kI202Data, "a1 a5 a b18 d2"),
              ElementsAre("3GONE|99|数据3GONE|130|8", "2B|99|数据2B||0", "1A|99|数据1A||0",
                          "2B| 5|数据2B|120|0", "3GONE| 6|数据3GONE|130|0"));
  EXPECT_THAT(ui.said, Contains("遇到结束标志,不能向前或向后!").Times(2));
}

TEST_F(I202Entry, ADeletedRecordGivesWayToTheOneThatTakesItsNumber) {
  add(kI202Codes, {basic_form("1A")});
  add(kI202Data, {data_record("1A", " 1"), data_record("1A", " 3"), data_record("1A", " 2")});
  const auto expect_rows = [&](const Lines& left) {
    // The check runs later, in the middle of ld21, so it needs its own copy of the expected rows.
    return [this, left] { EXPECT_EQ(rows(kI202Data, "a5"), left); };
  };
  // Enter alone does not confirm a deletion, while a small y does. Row 3 then moves into the place
  // of row 1 and is the next to go.
  ui.type({"1A", "1", "3"}).leave(Way::kEnter).type({"3", "y"}).then(expect_rows({" 3", " 2"}));
  ui.type({"3", "Y"}).then(expect_rows({" 2"})).type({"3", "Y"}).then(expect_rows({}));
  ui.type({"99"});
  ld21(context);
  EXPECT_THAT(rows(kI202Data, "a1 a5"), ElementsAre("1A|99"));
}

TEST_F(I202Entry, ANewFormIsDescribedAsBasicOrComposite) {
  // 3 is refused as the kind, 7 as the category and 27 as the industry, each followed by a valid
  // answer.
  ui.type({"2a", "机械厂", "3", "1", "45", "7", "2", "27", "07"});
  ui.type({"5b", "工业局", "2", "0", "1", "2", "1"}).fill({{"b26", "1"}});
  ui.type({"1c"}).leave(Way::kCancel);
  ld23(context);

  // The cancelled 1C is kept with only its code and the a2 taken from it.
  EXPECT_THAT(rows(kI202Codes, "a1 a a0 a2 a3 a4 p1 b1 b2 b3 b26"),
              ElementsAre("2A|机械厂|1|2|2| 7|45|0|0|0|0", "5B|工业局|2|5|||0|1|1|0|1",
                          "1C|||1|||0|0|0|0|0"));
}

TEST_F(I202Entry, ChangingTheKindClearsWhatTheOtherKindHeldAndKeepsALongName) {
  const std::string long_name = "临江市晨光电力、热力、燃气及水生产和供应集团有限公司";
  add(kI202Codes, {basic_form("1A", {{"a", long_name}}), composite_form("2B", {1, 2, 7})});
  ui.type({"1A", "", long_name + "二厂", "2"}).fill({{"b1", "1"}});
  ui.type({"2B", "x"}).fill({{"a0", "1"}}).fill({{"a3", "6"}, {"a4", "26"}});
  ld23(context);
  // 1A turned composite loses a3 and a4, and 2B turned basic loses its rows, b1 and b7 going back
  // to 0.
  EXPECT_THAT(rows(kI202Codes, "a a0 a3 a4 b1 b7"),
              ElementsAre(long_name + "二厂|2|||1|0", "系统2B|1|6|26|0|0"));
}

TEST_F(I202Entry, TheHeaderEndsALongNameWithAWholeCharacterBeforeTheRecordNumber) {
  const std::string long_name = "临江市恒远首饰、工艺品及收藏品批发研究所";
  add(kI202Codes, {basic_form("1A", {{"a", long_name}})});
  add(kI202Data, {data_record("1A", "99", {{"a", long_name}})});
  ui.type({"1A", "99"});
  ld21(context);
  Lines headers;
  for (const auto& screen : ui.screens) {
    if (screen[0].find("临江") != std::string::npos) headers.push_back(screen[0]);
  }
  // Each would pass on an empty list, so there must be a header to test.
  ASSERT_FALSE(headers.empty());
  // 16 of the 20 characters remain, followed by two blanks.
  EXPECT_THAT(headers, Each(HasSubstr("单位名称临江市恒远首饰、工艺品及收藏品批  记录号")));
}

TEST_F(I202Entry, ADeletedFormGivesWayToTheNextOrTheLastAndKeepsItsData) {
  add(kI202Codes, {basic_form("2B"), basic_form("1A"), basic_form("4D"), basic_form("3C")});
  add(kI202Data, {data_record("2B", "99")});
  // Paging follows the code order. After 2B comes 3C, then 4D, and the second 2 meets the end,
  // which is the one message expected. Deleting 4D falls back to 3C, and deleting that to 1A.
  ui.type({"2B", "3", "Y", "2", "2", "3", "Y", "3", "Y", "4"});
  ld23(context);
  EXPECT_THAT(rows(kI202Codes, "a1"), ElementsAre("1A"));
  EXPECT_THAT(rows(kI202Data, "a1"), ElementsAre("2B"));
  EXPECT_THAT(ui.said, Contains("遇到结束标志").Times(1));
}

TEST_F(I202Entry, EachClearingEmptiesOnlyItsOwnTable) {
  add(kI202Codes, {basic_form("1A")});
  add(kI202Data, {data_record("1A", "99")});
  // Y answers ld431c, which clears the codes, and N answers ld431a, which then leaves the data
  // alone.
  ui.type({"Y", "N"});
  ld431c(context);
  ld431a(context);
  EXPECT_THAT(rows(kI202Codes, "a1"), IsEmpty());
  EXPECT_THAT(rows(kI202Data, "a1"), ElementsAre("1A"));

  ui.type({"Y"});
  ld431a(context);
  EXPECT_THAT(rows(kI202Data, "a1"), IsEmpty());
}

}  // namespace
}  // namespace vemo
