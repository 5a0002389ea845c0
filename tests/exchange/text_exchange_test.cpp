/*
 * Fills unit tables, runs the commands that write them to text files on the medium, runs the
 * imports on those files or on handmade ones, and compares tables, file texts and messages. An
 * import needs two files, a basic one and a labour one, so both exports come before it. The annual
 * and the periodic commands both write LD1011.txt, so a later export replaces the basic file of an
 * earlier one. `full_unit` and `kBasicLine` belong together: a value changed in one must change in
 * the other.
 */
#include <fmt/format.h>

#include <algorithm>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "files/utf8.h"
#include "support/every_text.h"
#include "support/medium.h"

namespace vemo {
namespace {

/// Every field holds something of its own, and each line of a labour form its line code.
Values full_unit(const std::string& b01) {
  // The comma and the quotes in b02 force quoting in the files, and the blank before b076 must
  // survive the way back. Values that differ from their neighbours make swapped columns show.
  Values values = {
      {"b01", b01},      {"b02", "甲,\"乙\"厂"}, {"no", "NO"},      {"b001", "010000"},
      {"b0011", "007"},  {"b076", " 碾米"},      {"b07", "1310"},   {"addr", "湖滨路"},
      {"b901", "街"},    {"b902", "居"},         {"b052", "01001"}, {"b606", "山前路"},
      {"b903", "镇"},    {"b904", "村"},         {"b85", "01002"},  {"b033", "赵"},
      {"zipcode", "10"}, {"b06", "151"},         {"b19", "3"},      {"b08", "90"},
      {"b12", "1"},      {"b80", "2"},           {"b211", "20"},    {"dwfzr", "钱"},
      {"fr", "孙"},      {"name", "李"},         {"tele", "61"},    {"b800", "20170105"},
      {"axe", "98"},     {"dwfzr1", "周"},       {"fr1", "吴"},     {"name1", "郑"},
      {"tele1", "62"},   {"b8001", "20170106"}};
  for (const std::string& line : words_of("01 05 06 07 08 09 10 11 12 13 18 19 52 66 67 68 69")) {
    values["w" + line] = line;
  }
  return values;
}

// Adds the six labour lines that the annual files carry and the periodic ones lack.
Values full_annual_unit(const std::string& b01) {
  Values values = full_unit(b01);
  for (const std::string& line : words_of("02 03 14 15 16 17")) values["w" + line] = line;
  return values;
}

std::string names_of(const Values& values) {
  std::string names;
  for (const auto& entry : values) names += entry.first + " ";
  return names;
}

// Its 28 values are all quoted, figures too, and a quote inside a value is doubled. The line end
// stands outside the raw strings, where the escapes would be taken literally.
constexpr std::string_view kBasicLine =
    R"("A","甲,""乙""厂","NO","010000"," 碾米","1310","湖滨路","街","居","01001","山前路","镇","村",)"
    R"("01002","赵","10","151","3","90","1","2","20","钱","孙","李","61","20170105","98")"
    "\r\n";

/// `values` followed by empty ones up to `count`.
std::string line_of(const std::string& values, std::size_t count) {
  // Counts commas, so `values` may have none inside quotes. It may not hold more than `count`
  // values either, as the difference is unsigned. "A,甲" with 28 holds two values and gets 26
  // commas.
  const auto given = static_cast<std::size_t>(std::count(values.begin(), values.end(), ',')) + 1;
  return values + std::string(count - given, ',') + "\n";
}

using TextExchange = TransferTest;

TEST_F(TextExchange, TheAnnualFilesHaveThePlatformsLayoutAndComeBackFieldForField) {
  add(kAnnualUnits, {full_annual_unit("A")});
  const std::string fields = names_of(full_annual_unit("A"));
  const Lines before = rows(kAnnualUnits, fields);
  run(zhdb_n2);
  run(zhdb_n3);
  EXPECT_EQ(text_on_medium("LD1011.txt"), kBasicLine);
  EXPECT_EQ(
      text_on_medium("I102.txt"),
      R"("A","010000","007","甲,""乙""厂","湖滨路","10","01001","1310","90","151","3","2","1",)"
      R"("01002",1,2,3,69,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,66,67,68,52,)"
      R"("周","吴","郑","62","20170106")"
      "\r\n");
  EXPECT_THAT(rows("zh/vemo", "b071 bz wa1"), ElementsAre("03|1|1500"));

  // The unit is still in the table, so equal rows mean that the import replaced it and did not add
  // a second one.
  run(zhdb_n1);
  EXPECT_EQ(rows(kAnnualUnits, fields), before);
  EXPECT_THAT(rows(kAnnualUnits, "b071 bz bz1 wa1 wa5"), ElementsAre("||1|1500|1015"));
  EXPECT_THAT(ui.messages, ElementsAre("数据备份|101-1法人表数据已成功导出至" + aa + "LD1011.txt",
                                       "数据备份|I102表数据已成功导出至" + aa + "I102.txt",
                                       "年报数据导入|年报表数据导入成功"));
}

TEST_F(TextExchange, ThePeriodicFilesDoSoTooButCarryNoUnitCount) {
  Values values = full_unit("A");
  add(kPeriodicUnits, {values});
  // Erased only after the unit was stored with it, so that the comparison leaves out the one
  // figure that comes back as 0.
  values.erase("w52");
  const Lines before = rows(kPeriodicUnits, names_of(values));
  run(zhdb_d2);
  run(zhdb_d3);
  EXPECT_EQ(text_on_medium("LD1011.txt"), kBasicLine);
  EXPECT_EQ(text_on_medium("I2021703.txt"),
            R"("A","007","2","151","90","1310","甲,""乙""厂",1,69,5,6,7,8,9,10,11,12,13,18,19,)"
            R"(66,67,68,"周","吴","郑","62","20170106","010000","98")"
            "\r\n");

  fill(kPeriodicUnits, {});
  run(zhdb_d1);
  EXPECT_EQ(rows(kPeriodicUnits, names_of(values)), before);
  EXPECT_THAT(rows(kPeriodicUnits, "w52 wa1"), ElementsAre("0|1500"));
  EXPECT_EQ(ui.messages.back(), "定报数据导入|共装入 1 条记录,定报数据导入成功");

  // The labour file is looked for under the year and month of the period: I2021703.txt no longer
  // serves, and LD1011.txt alone is not enough.
  set_period("2017", 6);
  run(zhdb_d1);
  EXPECT_EQ(ui.messages.back(),
            fmt::format("{0}无{0}I2021706.txt或者{0}ld1011.txt文件请仔细查对，请按键继续！", aa));
}

/// Units A to G, whose free texts hold every kind of text between them.
std::vector<Values> units_with_every_kind_of_text(Values (*full)(const std::string&)) {
  std::vector<Values> units;
  for (const char* b01 : {"A", "B", "C", "D", "E", "F", "G"}) units.push_back(full(b01));
  return units;
}

constexpr std::string_view kFreeTexts = "b02 addr b606 b033 b076 dwfzr fr name dwfzr1 fr1 name1";

struct PlatformFiles {
  std::string_view units;
  Values (*full)(const std::string& b01);
  std::vector<void (*)(Context&)> exports;
  void (*import)(Context&);
  std::string success;
};

TEST_F(TextExchange, EveryKindOfTextComesBackByteForByte) {
  const PlatformFiles kMembers[] = {
      {kAnnualUnits,
       full_annual_unit,
       {zhdb_n2, zhdb_n3},
       zhdb_n1,
       "年报数据导入|共装入 7 条记录,年报数据导入成功"},
      {kPeriodicUnits,
       full_unit,
       {zhdb_d2, zhdb_d3},
       zhdb_d1,
       "定报数据导入|共装入 7 条记录,定报数据导入成功"},
  };
  for (const PlatformFiles& member : kMembers) {
    add(member.units, units_with_every_kind_of_text(member.full));
    set_every_kind_of_text(lj, member.units, kFreeTexts);
    Values carried = member.full("A");
    if (member.units == kPeriodicUnits) carried.erase("w52");  // the periodic files lack it
    const std::string fields = names_of(carried);
    // Taken before the half character is added, so the expected b02 is the text without it.
    const Lines before = stored_bytes(lj, member.units, fields);
    // Half a character that an older program left comes back without its half.
    add_cut_character(lj, member.units, "b02");
    for (void (*const write)(Context&) : member.exports) run(write);
    fill(member.units, {});
    run(member.import);
    EXPECT_EQ(stored_bytes(lj, member.units, fields), before) << member.units;
    EXPECT_EQ(ui.messages.back(), member.success);
  }
}

TEST_F(TextExchange, ARefusalNamesTheFileAsItsFolderSpellsIt) {
  add(kAnnualUnits, {full_annual_unit("A")});
  run(zhdb_n2);
  run(zhdb_n3);
  // FF cannot be the second byte of a GBK character. The labour file stays good, so only this one
  // can cause the refusal.
  write_file(medium, "LD1011.txt", "\"A\",\"\xB5\xFF\"\r\n", Durability::kWorkFile);
  ui.messages.clear();
  run(zhdb_n1);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("LD1011.txt不是GBK编码的文本")));
}

TEST_F(TextExchange, ALabourLineTakesItsBasicDataFromItsFirstPartnerOrHasNone) {
  add(kPeriodicUnits, {unit("C"), unit("B")});
  put("Ld1011.TXT", line_of("A,甲", 28) + line_of("C,丙", 28) + line_of("A,又甲", 28));
  put("i2021703.txt", line_of("B,002,1,110,10,1310,乙,5", 30) + "\n" +
                          line_of("A,001,1,110,10,1310,旧,\"6\"", 30) + line_of("A", 30) + "\x1A");
  run(zhdb_d1);
  // C has no labour line and stays as it was. B has no basic line, so its b02 and b06 end empty
  // although its labour line gives 乙 and 110. Both labour lines of A are kept, and both take 甲
  // from the first basic line of A, not 又甲 or 旧.
  EXPECT_THAT(rows(kPeriodicUnits, "b01 b0011 b02 b06 w01"),
              ElementsAre("C||单位C|110|0", "B|002|||5", "A|001|甲||6", "A||甲||0"));
  EXPECT_THAT(rows("ld/zr2_vemo", "b02"), ElementsAre("甲", "丙", "又甲"));
  EXPECT_THAT(ui.said,
              Contains("已删除本地数据库中与导入数据库重复数据1 条记录，正在装入,请稍等 ......"));
}

TEST_F(TextExchange, TextInANumbersPlaceRefusesTheWholeFile) {
  add(kPeriodicUnits, {unit("A")});
  put("LD1011.txt", line_of("A,甲", 28));
  // The first line is good and would set w01 of A to 5; the table must still show 0 afterwards.
  put("I2021703.txt", line_of("A,,,,,,,5", 30) + line_of("B,,,,,,,5,五", 30));
  run(zhdb_d1);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("I2021703.txt第2行第9项")));
  EXPECT_THAT(rows(kPeriodicUnits, "b02 w01"), ElementsAre("单位A|0"));
}

TEST_F(TextExchange, AFailedExportKeepsTheEarlierFile) {
  add(kAnnualUnits, {full_annual_unit("A")});
  put("ld1011.txt", "earlier");
  expect_old_or_new(zhdb_n2, [&] { return Lines{text_on_medium("LD1011.txt")}; },
                    {std::string(kBasicLine)});
}

TEST_F(TextExchange, TheUnitListHasClassCodesAndIsOrderedByThem) {
  const auto classed = [](const std::string& b01, const std::string& b06, const std::string& b08,
                          const std::string& b80, const std::string& b07) {
    return unit(b01, {{"b06", b06}, {"b08", b08}, {"b80", b80}, {"b07", b07}});
  };
  add(kAnnualUnits, {full_annual_unit("A"), classed("B", "151", "10", "9", "9600"),
                     classed("C", "120", "", "4", "4411"), classed("D", "120", "10", "3", "0111"),
                     classed("E", "110", "20", "1", "1310"), classed("F", "110", "10", "", ""),
                     classed("G", "110", "", "1", "1310"), classed("H", "100", "10", "1", "1310")});
  run(zhdb_n);
  // a2 depends on b06 and b08 together: 151 gives 5 with 90 but 4 with 10, and 110 gives 1 with
  // 10, 2 with 20 and nothing without b08. a3 is 2 to 5 for a b80 of 1 to 4, 6 for 9, and empty
  // for none. An empty b07 still gets an a4, 06.
  EXPECT_THAT(rows("zh/ld101", "b01 a2 a3 a4"),
              ElementsAre("A|5|3|09", "B|4|6|26", "C|3|5|10", "D|3|4|07", "E|2|2|09", "F|1||06",
                          "G||2|09", "H||2|09"));
  // The table keeps the order of the units; only the file is sorted. Empty classes come first, G
  // and H tie and keep their order, and D precedes C with the lower a3.
  EXPECT_EQ(
      python(R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='gbk', newline='')))
print(''.join(row[0] for row in rows), '|'.join(rows[-1]))
)",
             medium.path() / "ld101.txt"),
      "GHFEDCBA A|NO|010000|甲,\"乙\"厂|湖滨路|01001|5|钱|孙|李|61|10||2|3|1310|09|90|3|1|151|"
      "01002|2\n");
}

TEST_F(TextExchange, TheDirectoryIsReplacedWholeOrNotAtAll) {
  add("ld/mlk", {{{"b01", "OLD"}}});
  // The fourth item of the first line is ignored, and the second line, one item short, leaves b02
  // empty. The axe of 98 comes from neither line.
  put("mlk.txt", "01,a1,甲,多余\r\n\"02\",\"a1\"\r\n");
  expect_old_or_new(sanshang, [&] { return rows("ld/mlk", "qx b01 b02 axe"); },
                    {"01|a1|甲|98", "02|a1||98"});
  EXPECT_EQ(ui.said.back(), "共装入 2 条记录");
}

}  // namespace
}  // namespace vemo
