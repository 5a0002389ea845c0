/*
 * Writes backups to a medium with the xq21 forms, merges them back with the xq22 ones, and checks
 * the files, the office's tables and the messages. The two sides meet in the file on the medium: a
 * merge removes local units whose codes come in, appends the incoming records and marks them in
 * bz1. A refused or interrupted run has to leave either the old state or the complete new one.
 */
#include "common/unit_table.h"
#include "exchange/commands.h"
#include "sample_units.h"
#include "support/medium.h"

namespace vemo {
namespace {

using Backup = TransferTest;

TEST_F(Backup, HoldsEveryUnitInCodeOrderForAnOutsideReader) {
  add(kAnnualUnits, {unit("C", {{"w12", "-7"}}), unit("A", {{"b02", "甲厂"}, {"w12", "4321"}})});
  put("VEMO16.DBF", "an earlier backup");
  std::filesystem::remove(lj.locate("sjbf"));
  run(xq21);

  // dbfread is a separate implementation, so a mistake that the writer and the reader here had in
  // common would still show.
  EXPECT_EQ(python(R"(
import sys, dbfread
for row in dbfread.DBF(sys.argv[1]): print(row['B01'], row['B02'], row['W12'])
)",
                   medium.path() / "VEMO16.DBF"),
            "A 甲厂 4321\nC 单位C -7\n");
  // The new backup takes over the old file's spelling; a second file in lower case beside it would
  // fail this.
  EXPECT_THAT(medium.files().list(medium.path()), ElementsAre("VEMO16.DBF"));
  EXPECT_THAT(rows("sjbf/vemo", "b01"), ElementsAre("A", "C"));
  EXPECT_THAT(ui.said,
              ElementsAre("数据将备份在目录" + aa + "下，请按回车键继续 !", "年报表共有 2 条记录"));
  EXPECT_THAT(ui.messages, ElementsAre("数据备份|年报数据已成功备份至" + aa));
}

TEST_F(Backup, EachFormTakesItsOwnUnitsUnderItsOwnName) {
  const struct {
    void (*form)(Context&);
    std::string file;
    Lines codes;
    std::string outcome;
  } cases[] = {
      {xq21a, "vemo15", {"A"}, "年报数据已成功备份至" + aa},
      {xq21b, "vemo15", {"A", "C"}, "年报数据已成功备份至" + aa},
      {xq21d, "vemod1703", {"D", "E", "F"}, "定报数据已成功备份至" + aa + "vemod1703"},
      {xq21da, "vemod1703", {"D"}, "定报数据已成功备份至" + aa},
      {xq21db, "vemod1703", {"D", "F"}, "定报数据已成功备份至" + aa},
  };
  // Of these units, xq21a and xq21da take those with an axe of 98, xq21b and xq21db leave out 99
  // but keep units given no axe, and xq21d takes all.
  add(kAnnualUnits, {unit("C"), unit("B", {{"axe", "99"}}), unit("A", {{"axe", "98"}})});
  add(kPeriodicUnits, {unit("F"), unit("E", {{"axe", "99"}}), unit("D", {{"axe", "98"}})});
  for (const auto& each : cases) {
    // Forms share file names, so a run must replace the previous file whole: after D, E and F,
    // xq21da leaves D alone.
    run(each.form);
    EXPECT_EQ(rows_on_medium(each.file, "b01"), each.codes);
    EXPECT_EQ(ui.messages.back(), "数据备份|" + each.outcome);
  }
}

TEST_F(Backup, MergesBackUnchanged) {
  const Table sample =
      write_sample_units(lj, kAnnualUnits, Table(lj, kAnnualUnits).schema(), {.count = 300});
  std::string fields;
  for (const Field& field : sample.schema().fields()) {
    // The merge sets bz1 on what it brings in, so that field cannot match.
    if (field.name != "bz1") fields += field.name + " ";
  }
  const Lines before = rows(kAnnualUnits, fields);
  run(open_annual_backup);
  fill(kAnnualUnits, {});
  run(open_annual_merge);
  EXPECT_THAT(rows(kAnnualUnits, fields), ::testing::UnorderedElementsAreArray(before));
  EXPECT_EQ(ui.messages.back(), "年报数据合并|共装入 300 条记录,年报数据合并成功");
}

TEST_F(Backup, AFailureAtAnyPointKeepsAWholeBackupAndIsNeverASuccess) {
  add(kAnnualUnits, {unit("A")});
  // Gives a failure something to destroy: from here the medium must hold either A alone or both A
  // and B.
  run(xq21);
  add(kAnnualUnits, {unit("B")});
  expect_old_or_new(xq21, [&] { return rows_on_medium("vemo16", "b01"); }, {"A", "B"});
}

using Merging = TransferTest;

TEST_F(Merging, IncomingRecordsReplaceThoseOfTheirCodeAndAreMarked) {
  add(kPeriodicUnits, {unit("B", {{"w01", "1"}}), unit("K", {{"w01", "2"}, {"bz1", "1"}}),
                       unit("B", {{"w01", "3"}}), unit("b", {{"w01", "4"}})});
  // Fields are matched by name, not position: EXTRA is dropped, the absent b02 stays empty, and
  // 5.50 comes out as 6. Both local B records go, b is another code and stays, K loses its old
  // mark, and the two incoming B records are both kept.
  put_foreign_table("VEMOD1703.dbf", "W01:N:8:2 EXTRA:C:3 B01:C:12",
                    {"5.50|x|N", "6.00|y|B", "7.00|z|B"});
  run(xq22d);

  EXPECT_THAT(rows(kPeriodicUnits, "b01 b02 w01 bz1"),
              ElementsAre("K|单位K|2|", "b|单位b|4|", "N||6|1", "B||6|1", "B||7|1"));
  EXPECT_THAT(rows("ld/zr_vemo", "b01 bz1"), ElementsAre("N|1", "B|1", "B|1"));
  EXPECT_THAT(ui.said,
              ElementsAre("请准备好，然后按回车键！", "现在装入 3 条记录",
                          "正 在 检 查 重 复 数 据, 请 稍 等 ......",
                          "已删除本地数据库中与合并数据库重复数据2 条记录，正在装入,请稍等 ......",
                          "定报数据合并完毕"));
  EXPECT_THAT(ui.messages, ElementsAre("定报数据合并|定报数据合并成功"));
}

TEST_F(Merging, ABadFileIsRefusedByNameAndTheFormStaysOpen) {
  add(kAnnualUnits, {unit("A", {{"bz1", "1"}})});
  const auto cut_short = [&] {
    put_foreign_table("vemo16.dbf", "B01:C:9", {"A", "B"});
    const Path file = medium.locate("vemo16.dbf");
    // The header still promises two records, but the second, 10 bytes with its deletion flag, now
    // breaks off inside.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
  };
  ui.choose(medium.path()).act();
  xq22(context);
  const std::function<void()> spoilers[] = {
      cut_short,
      [&] { put("vemo16.dbf", "no table"); },
      [&] { put_foreign_table("vemo16.dbf", "CODE:C:9", {"A"}); },
      [&] {
        // The good record A comes first, so the merge must find B's oversized figure before it
        // changes the unit table.
        put_foreign_table("vemo16.dbf", "B01:C:9 W01:N:12", {"A|1", "B|123456789012"});
      },
  };
  EXPECT_THAT(ui.messages, ElementsAre(aa + "无" + aa + "vemo16.dbf文件请仔细查对，请按键继续！"));
  for (const auto& spoil : spoilers) {
    spoil();
    ui.messages.clear();
    // The second press works only if the first refusal left the form open, hence two messages
    // below.
    ui.choose(medium.path()).act().act();
    xq22(context);
    EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("vemo16.dbf"), HasSubstr("vemo16.dbf")));
    EXPECT_THAT(rows(kAnnualUnits, "b01 b02 bz1"), ElementsAre("A|单位A|1"));
  }
}

TEST_F(Merging, ARefusalNamesTheFileAsItsFolderSpellsIt) {
  put_foreign_table("VEMO16.DBF", "B01:C:9 W01:N:12", {"A|1", "B|123456789012"});
  ui.choose(medium.path()).act().act();
  xq22(context);
  EXPECT_THAT(ui.messages, Contains(HasSubstr("VEMO16.DBF第2条记录的字段")));
  EXPECT_THAT(rows(kAnnualUnits, "b01"), IsEmpty());
}

TEST_F(Merging, ABackupGoesToAndComesBackFromAFolderWithAChineseName) {
  add(kAnnualUnits, {unit("A", {{"b02", "甲厂"}})});
  const Path folder = medium.path() / path_of("二〇一七 备份");
  std::filesystem::create_directory(folder);
  ui.choose(folder).act().close();
  xq21(context);
  fill(kAnnualUnits, {});
  ui.choose(folder).act().close();
  xq22(context);

  EXPECT_THAT(ui.messages, ElementsAre("数据备份|年报数据已成功备份至" + text_of(folder / ""),
                                       "年报数据合并|共装入 1 条记录,年报数据合并成功"));
  EXPECT_THAT(rows(kAnnualUnits, "b01 b02"), ElementsAre("A|甲厂"));
}

TEST_F(Merging, AFailureAtAnyPointLosesNoUnit) {
  add(kAnnualUnits, {unit("A"), unit("B")});
  put_foreign_table("vemo16.dbf", "B01:C:9", {"A", "C"});
  // A is replaced, so it moves behind B, with C after it. The state between, with the local A
  // removed and nothing appended yet, must never be what a failure leaves.
  expect_old_or_new(xq22, [&] { return rows(kAnnualUnits, "b01"); }, {"B", "A", "C"});
}

}  // namespace
}  // namespace vemo
