/*
 * Builds small DBF exports on the medium, runs the import commands on them and checks the fields
 * of the resulting unit tables. Column lists and values are put together from Part constants and
 * figures(), and put_export adds the unit code in front. The figures encode their own line and
 * column, so a value that lands in the wrong field shows up as a wrong number. The commands
 * zhdb_n4 and zhdb_n5 fill the annual table, zhdb_d4 and zhdb_d5 the periodic one.
 */
#include <fmt/format.h>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "files/pending_file.h"
#include "files/utf8.h"
#include "support/medium.h"

namespace vemo {
namespace {

/// Some columns of an export, with the values of one row.
struct Part {
  // Space-separated items of name, type, width and, for some types, decimals. The values in row
  // are separated by bars and must follow the same order.
  std::string columns;
  std::string row;
};

// Both sides must be non-empty, or a stray separator would shift the values against the columns.
// kCode + kOffice gives the row "A|010000".
Part operator+(const Part& a, const Part& b) {
  return {a.columns + " " + b.columns, a.row + "|" + b.row};
}

/// Both value columns of these lines. Line 08 holds 108 and 208, plus `base`.
Part figures(std::string_view lines, int base = 0, std::string_view type = "N:12:2") {
  Lines columns;
  Lines values;
  for (const std::string& line : words_of(lines)) {
    for (const int column : {1, 2}) {
      columns.push_back(fmt::format("C{}_{}:{}", line, column, type));
      values.push_back(fmt::format("{}.00", base + 100 * column + std::stoi(line)));
    }
  }
  return {fmt::format("{}", fmt::join(columns, " ")), fmt::format("{}", fmt::join(values, "|"))};
}

const Part kCode{"ZZJGDM:C:9", "A"};
const Part kOffice{"B302:C:6", "010000"};
const Part kBasicData{
    "B102:C:90 B109:C:18 B1031B:C:9 B103B:C:4 B0156:C:9 B0157:C:9 B0158:C:9 B015:C:5 B0166:C:9 "
    "B0167:C:9 B0168:C:9 B016:C:5 B201:C:9 B2037:N:6 B205:N:6:2 B206:C:1 B207:C:2 B208:C:1 "
    "B209:C:1 B211:C:2 A001:C:9 A002:C:9 A003:C:9 A004:C:9 A005:D:8 A006:C:9",
    "甲,\"乙\"厂|信用|碾米|1310|湖滨路|街|居|01001|山前路|镇|村|01002|赵|100001|151.00|3|90|0|2|20|"
    "钱|孙|李|61|20170105|801"};
// The same column names as the last six of kBasicData, with other values, so a mix-up of the two
// forms' signatories would be noticed.
const Part kSignatories{"A001:C:9 A002:C:9 A003:C:9 A004:C:9 A005:D:8 A006:C:9",
                        "周|吴|郑|62|20170106|802"};

class PlatformImport : public TransferTest {
 protected:
  void put_export(std::string_view name, const Part& part) const {
    put_foreign_table(table_file(name), (kCode + part).columns, {(kCode + part).row});
  }

  // Needs kSignatories in the labour form as well, since the last five values come from there. The
  // telephone is A004 and A006 joined by an asterisk, 61*801, and the 151.00 of B205 arrives as
  // 151.
  void expect_basic_data(std::string_view units) const {
    EXPECT_THAT(
        rows(units,
             "b01 b001 b076 b07 addr b901 b902 b052 b606 b903 b904 b85 b033 zipcode b06 "
             "b08 b80 b211 dwfzr fr name tele b800 dwfzr1 fr1 name1 b8001"),
        ElementsAre("A|010000|碾米|1310|湖滨路|街|居|01001|山前路|镇|村|01002|赵|100001|151|"
                    "90|2|20|钱|孙|李|61*801|20170105|周|吴|郑|20170106"));
  }

  /// The field of each of these lines holds its line code plus `base`.
  void expect_lines(std::string_view units, std::string_view lines, int base,
                    const std::string& prefix = "w") const {
    for (const std::string& line : words_of(lines)) {
      EXPECT_THAT(rows(units, prefix + line), ElementsAre(std::to_string(base + std::stoi(line))))
          << prefix << line;
    }
  }

  static constexpr std::string_view kAnnualLines =
      "01 02 03 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19";
  static constexpr std::string_view kPeriodicLines = "01 05 06 07 08 09 10 11 12 13 18 19";
  static constexpr std::string_view kSecondPart = "66 67 68 69 96";
  static constexpr std::string_view kLines86To90 = "86 87 88 89 90";
};

TEST_F(PlatformImport, TheAnnualExportsLandInTheirFieldsWhicheverPartHoldsThem) {
  constexpr std::string_view kHere = "71 72 73 74 75 76 77 20 21";
  constexpr std::string_view kThere = "78 79 80 81 82 83 84 85 22 23";
  // The old row has values in b0011 and w52 that must not survive: after the import b0011 is empty
  // and w52 is 1.
  add(kAnnualUnits, {unit("A", {{"b0011", "007"}, {"w52", "3"}})});
  // The four file names differ in case on purpose; the import must find them all.
  put_export("ld1011", kBasicData);
  put_export("LD1012", kOffice);
  put_export("i1021", figures(kAnnualLines) + figures(kLines86To90, 5000) + figures(kHere) +
                          kSignatories + Part{"B50:C:9", "总厂"});
  put_export("I1022", figures(kSecondPart) + figures(kLines86To90) + figures(kThere) +
                          Part{"B49:C:9 B51:C:18", "Z|总信用"});
  run(zhdb_n4);

  expect_basic_data(kAnnualUnits);
  for (const std::string_view lines : {kAnnualLines, kSecondPart, kLines86To90, kHere, kThere}) {
    expect_lines(kAnnualUnits, lines, 100);
  }
  expect_lines(kAnnualUnits, kLines86To90, 5100, "wa");
  EXPECT_THAT(rows(kAnnualUnits, "b02 b109 b0011 b12 b19 tele1 w49 w50 w51 w52 axe bz1 wa1"),
              ElementsAre("甲,\"乙\"厂|信用||0|3|62|Z|总厂|总信用|1|99|1|1037"));
  EXPECT_THAT(rows("zh/ld1011", "A004"), ElementsAre("61*801"));
  // An independent DBF reader opens the joined table. Repeated field names would collapse in the
  // set and lower the count.
  EXPECT_EQ(python("import sys, dbfread\nprint(len(set(dbfread.DBF(sys.argv[1]).field_names)))",
                   lj.locate("zh/vemo.dbf")),
            "87\n");
  EXPECT_EQ(ui.said.back(), "I102表数据导入完毕");
}

TEST_F(PlatformImport, FiguresOfEveryNumericTypeLandExactlyAndAMemoIsRefused) {
  add(kAnnualUnits, {unit("A")});
  put_export("ld1011", kBasicData);
  put_export("LD1012", kOffice);
  // Only the type of the first lines varies between calls; the other groups cover currency, double
  // and float columns.
  const auto put_labour = [&](const Part& first_lines) {
    put_export("i1021", first_lines + figures(kLines86To90, 5000, "Y:8") +
                            figures("71 72 73 74 75 76 77 20 21", 0, "B:8:2") + kSignatories);
    put_export("I1022", figures(kSecondPart, 0, "B:8") + figures(kLines86To90, 0, "F:20:4"));
  };
  put_labour(figures(kAnnualLines, 0, "I:4"));
  run(zhdb_n4);
  for (const std::string_view lines : {kAnnualLines, kSecondPart, kLines86To90}) {
    expect_lines(kAnnualUnits, lines, 100);
  }
  expect_lines(kAnnualUnits, kLines86To90, 5100, "wa");
  expect_lines(kAnnualUnits, "71 72 73 74 75 76 77 20 21", 100);

  // A copy of the whole table, so that the refused import below can be compared byte for byte.
  const std::string before(lj.read(table_file(kAnnualUnits))->bytes());
  // A memo column holds just a ten-character block number that points into another file, so the
  // figure itself is not in the table.
  put_labour(Part{"C01_1:M:10", "         1"} + figures("02 03 05 06 07 08 09 10 11 12 13 14 15"));
  ui.messages.clear();
  run(zhdb_n4);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("的字段c01_1是M型（宽10），本程序不能读取")));
  EXPECT_EQ(std::string(lj.read(table_file(kAnnualUnits))->bytes()), before);
}

TEST_F(PlatformImport, ThePeriodicExportsGiveHeadcountsOfTheQuarterAndAllElseFromJanuary) {
  put_export("LD2011", kBasicData);
  put_export("LD2012", kOffice);
  put_export("I2021", figures(kPeriodicLines) + figures("20 21 22 23") + kSignatories +
                          Part{"Z49:C:9 Z50:C:9 Z51:C:18", "Z|总厂|总信用"});
  // I2022 does not exist yet, so this run ends in the message that lists the needed files. The run
  // after the next line finds all four.
  run(zhdb_d4);
  put_export("I2022", figures(kSecondPart));
  run(zhdb_d4);

  expect_basic_data(kPeriodicUnits);
  expect_lines(kPeriodicUnits, "01 05 06 07 66 69 96", 100);
  expect_lines(kPeriodicUnits, "08 09 10 11 12 13 18 19 20 21 22 23 67 68", 200);
  EXPECT_THAT(rows("ld/zr_vemod", "b02 b109 b12 b19 tele1 w49 w50 w51 w52 axe wa1"),
              ElementsAre("甲,\"乙\"厂||1||62*802|Z|总厂|总信用|1|99|1019"));
  EXPECT_THAT(
      ui.messages,
      ElementsAre(
          aa + "无ld2011.dbf或者ld2012.dbf或者I2021.dbf或者I2022.dbf文件请仔细查对，请按键继续！",
          "定报数据导入|共装入 1 条记录,定报数据导入成功"));
}

TEST_F(PlatformImport, TheMunicipalExportsNameTheUnitInTheLabourFormAndLeaveNoMarker) {
  // The name and credit code here must win over those in kBasicData.
  const Part named{"DWMC:C:9 TYSHXYDM:C:18 Z52:N:3", "丙厂|丙信用|3"};
  put_export("I1011a", kBasicData + kOffice);
  put_export("I1022a", named + figures(kAnnualLines) + figures(kSecondPart) +
                           figures(kLines86To90) + kSignatories);
  put_export("I2022a", named + figures(kPeriodicLines) + figures(kSecondPart) + kSignatories);
  run(zhdb_n5);
  run(zhdb_d5);

  expect_basic_data(kAnnualUnits);
  expect_basic_data(kPeriodicUnits);
  for (const std::string_view lines : {kAnnualLines, kSecondPart, kLines86To90}) {
    expect_lines(kAnnualUnits, lines, 100);
  }
  expect_lines(kPeriodicUnits, "01 05 06 07 66 69 96", 100);
  expect_lines(kPeriodicUnits, "08 09 10 11 12 13 18 19 67 68", 200);
  EXPECT_THAT(rows(kAnnualUnits, "b02 b109 b12 b19 tele1 w52 axe"),
              ElementsAre("丙厂|丙信用|1||62|3|"));
  // Unlike the annual table, this one leaves b109 empty and has 1 in w52, although the export
  // gives 丙信用 and 3.
  EXPECT_THAT(rows(kPeriodicUnits, "b02 b109 b12 b19 tele1 w52 axe"),
              ElementsAre("丙厂||1||62|1|"));
}

TEST_F(PlatformImport, TheJoinTakesEveryCombinationOfACodeAndNoBlankOne) {
  // A occurs twice here and twice in the labour form, which makes four rows; B makes one. X and Y
  // have no partner, and the blank codes must not pair up. An extension of 0 or of seven digits is
  // dropped, one of six is kept.
  put_foreign_table("I1011a.dbf", "ZZJGDM:C:9 A004:C:4 A006:C:9 B206:C:1 B209:C:1",
                    {"A|61|0|3|", "|62||3|1", "B|63|1234567|3|1", "A|64|123456|3|1", "X|65||3|1"});
  for (const char* labour : {"I1022a.dbf", "I2022a.dbf"}) {
    // The code is wider here than in I1011a, so padding must not hinder the match. The 1.495 must
    // become 1; rounding it first to 1.50 could give 2.
    put_foreign_table(labour, "ZZJGDM:C:12 C01_1:N:8:3", {"B|1.495", "|2", "A|3", "Y|4", "A|5"});
  }
  run(zhdb_n5);
  run(zhdb_d5);
  EXPECT_THAT(rows(kAnnualUnits, "b01 w01 tele b19 w52"),
              ElementsAre("B|1|63|3|1", "A|3|61||1", "A|3|64*123456|3|1", "A|5|61||1",
                          "A|5|64*123456|3|1"));
  // The periodic import keeps the 3 even where B209 is blank, while the annual one above clears
  // it.
  EXPECT_THAT(rows(kPeriodicUnits, "b19"), ::testing::Each("3"));
}

TEST_F(PlatformImport, ACodeComesInByteForByteOrNotAtAll) {
  // Control bytes, which the units' texts lose, stay in a code; a line break, which the import's
  // work file cannot hold, refuses the import.
  const auto put_codes = [&](const Lines& codes) {
    Lines rows;
    for (std::size_t at = 0; at < codes.size(); ++at) rows.push_back(fmt::format("{}|X{}", at, at));
    put_foreign_table("I1011a.dbf", "ZZJGDM:C:9 B302:C:6", rows);
    put_foreign_table("I1022a.dbf", "ZZJGDM:C:9 DWMC:C:9", rows);
    for (const char* file : {"I1011a.dbf", "I1022a.dbf"}) {
      std::string bytes(medium.read(file)->bytes());
      for (std::size_t at = 0; at < codes.size(); ++at) {
        // The index padded to the full code width marks the place to patch. The code is the first
        // column, so the first match is the code and not the X0 behind it. Replacing nine bytes by
        // nine keeps the record layout intact.
        const std::string placeholder = fmt::format("{:<9}", at);
        bytes.replace(bytes.find(placeholder), 9, fmt::format("{:<9}", codes[at]));
      }
      write_file(medium, file, bytes, Durability::kWorkFile);
    }
  };
  add(kAnnualUnits, {unit("13061728")});
  // The first literal is split after \x1A because a hex escape swallows all hex digits that
  // follow, here 7284.
  put_codes(
      {"1306\x1A"
       "7284",
       "13061728\x1A", "1306\x7F"});
  run(zhdb_n5);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("共装入 3 条记录")));
  std::vector<std::string> codes;
  const Table units(lj, kAnnualUnits);
  for (const Record record : units.records()) {
    codes.emplace_back(record.text(units.field("b01")).bytes());
  }
  EXPECT_THAT(codes, ::testing::UnorderedElementsAre("13061728",
                                                     "1306\x1A"
                                                     "7284",
                                                     "13061728\x1A", "1306\x7F"));

  const Lines before = rows(kAnnualUnits, "b01 b02");
  put_codes({"1306\n7284", "13061728\r"});
  run(zhdb_n5);
  // The line break follows the four bytes of 1306, so it is byte 5, and the message shows it as a
  // space.
  EXPECT_THAT(ui.messages.back(),
              HasSubstr("单位1306 7284的字段zzjgdm是代码，第5个字节是控制字符0A"));
  EXPECT_THAT(ui.messages.back(), HasSubstr("不能导入"));
  EXPECT_EQ(rows(kAnnualUnits, "b01 b02"), before);
}

TEST_F(PlatformImport, ABadExportOrAFailingDiskLosesNoUnit) {
  add(kAnnualUnits, {unit("A"), unit("B")});
  put_export("I1011a", kOffice);
  // The code column has the wrong name, so no row can be assigned to a unit and the import must
  // stop before it changes the table.
  put_foreign_table("I1022a.dbf", "CODE:C:9", {"A"});
  run(zhdb_n5);
  EXPECT_THAT(ui.messages, ElementsAre("I1022a.dbf中没有字段ZZJGDM"));
  EXPECT_THAT(rows(kAnnualUnits, "b01 b02"), ElementsAre("A|单位A", "B|单位B"));

  put_export("I1022a", {"DWMC:C:9", "丙厂"});
  // In the new state A stands behind B, as its old row is replaced by one at the end; B is not in
  // the export and stays.
  expect_old_or_new(zhdb_n5, [&] { return rows(kAnnualUnits, "b01 b02"); }, {"B|单位B", "A|丙厂"});
}

}  // namespace
}  // namespace vemo
