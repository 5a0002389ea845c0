/*
 * Sends quarterly data, summaries and codes to a medium and back, as table files with bfdb and
 * hbdb and as text files with the zhdb commands. Most tests back up, change or empty the office's
 * tables, load again and compare what arrived. A loaded summary goes into the data table,
 * kI202Data, like the data itself. Two tests put a watched file system under the command, to make
 * a write fail or to let another program step in at a chosen moment.
 */
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "files/error.h"
#include "files/watched_file_system.h"
#include "quarterly/commands.h"
#include "quarterly/tables.h"
#include "support/every_text.h"
#include "support/medium.h"

namespace vemo {
namespace {

// Positions in the menu that the transfer commands share; a test passes one as the kind to run.
constexpr std::size_t kData = 0;
constexpr std::size_t kSummary = 1;
constexpr std::size_t kCodes = 2;

/// `count` figures of a text line, all 0 but d`nonzero`, which holds its own number.
std::string figures(int count, int nonzero) {
  // Each figure brings its own comma, so the result can follow a code directly: figures(3, 2) is
  // ",0,2,0".
  std::string values;
  for (int figure = 1; figure <= count; ++figure) {
    values += fmt::format(",{}", figure == nonzero ? figure : 0);
  }
  return values;
}

class I202Transfer : public TransferTest {
 protected:
  // The third record, of group 6, has no code in a1. The backups below hold the first two records
  // and not this one.
  void add_summary() const {
    add(kI202Summary,
        {{{"a1", "201015"}, {"a2", "2"}, {"a5", " 9"}, {"a", "东区"}, {"d1", "1"}, {"tele2", "61"}},
         {{"a1", "101015"}, {"a2", "1"}, {"a5", "26"}, {"a", "东区"}, {"d30", "30"}},
         {{"a2", "6"}, {"a5", " 1"}, {"d1", "1"}}});
  }
};

TEST_F(I202Transfer, DataAndCodesAreBackedUpInKeyOrderAndMergedByKey) {
  // The code table is still empty here, so the backup is refused with a message.
  run(bfdb, kCodes);
  add(kI202Data, {{{"a1", "1B"}, {"a5", "10"}, {"d1", "1"}}, {{"a1", "1B"}, {"a5", " 2"}}});
  add(kI202Codes, {{{"a1", "2A"}}, {{"a1", "1B"}}});
  run(bfdb, kData);
  run(bfdb, kCodes);
  EXPECT_THAT(rows_on_medium("ld3s1703", "a1"), ElementsAre("1B", "2A"));
  EXPECT_THAT(rows("sjbf/ld1s1703", "a5"), ElementsAre(" 2", "10"));
  EXPECT_THAT(ui.said, Contains("1-定报表原始数据2 条记录"));

  // Row 10 is in the table with d1 = 9 and in the file with d1 = 1, and the file wins. Row 11 is
  // not in the file and stays, without the mark bz1 that the merged records carry.
  fill(kI202Data, {{{"a1", "1B"}, {"a5", "10"}, {"d1", "9"}}, {{"a1", "1B"}, {"a5", "11"}}});
  fill(kI202Codes, {});
  // No summary was backed up, so this asks for a file that the medium lacks. It must end in a
  // message and leave the data for the next merge.
  run(hbdb, kSummary);
  run(hbdb, kData);
  run(hbdb, kCodes);
  EXPECT_THAT(rows(kI202Data, "a5 d1 bz1"), ElementsAre("11|0|", " 2|0|1", "10|1|1"));
  EXPECT_THAT(rows("lz/zr_ld3", "a1 bz1"), ElementsAre("1B|1", "2A|1"));
  EXPECT_EQ(ui.said.back(), "共装入 2 条记录");
  EXPECT_THAT(ui.messages, ElementsAre("定报数据备份|没有代码表，不能备份",
                                       "定报数据备份|1-定报表原始数据已经成功备份到" + aa,
                                       "定报数据备份|3-定报代码表已经成功备份到" + aa,
                                       aa + "无" + aa + "ld1j1703.dbf文件,请仔细查对，请按键返回！",
                                       "定报数据合并|定报表原始数据已经成功合并",
                                       "定报代码合并|代码表已经成功合并  "));
}

// The new number replaces what follows the group digit, in each record: 201015 becomes 20007 and
// 101015 becomes 10007. The file on the medium and the merged records must agree in it.
TEST_F(I202Transfer, TheRollUpRenamesEveryGroupInTheFileAndInTheMerge) {
  add_summary();
  run(bfdb, kSummary);
  ui.choose(medium.path()).act(kSummary).type({"0007", "西区"});
  hbdb(context);
  EXPECT_THAT(ui.screens.at(0),
              ElementsAre(HasSubstr("报表编号:0101"), "", HasSubstr("单位名称:东区")));
  EXPECT_THAT(rows_on_medium("ld1j1703", "a1 a"), ElementsAre("20007|西区", "10007|西区"));
  EXPECT_THAT(rows(kI202Data, "a1 a5 a"), ElementsAre("20007| 9|西区", "10007|26|西区"));

  // With an empty summary file there is nothing to rename, so no second window opens. The records
  // merged before stay, but without a mark.
  put_foreign_table("ld1j1703.dbf", "A1:C:10 A5:C:2 A:C:40", {});
  run(hbdb, kSummary);
  EXPECT_EQ(ui.windows.size(), 1U);
  EXPECT_THAT(rows(kI202Data, "bz1"), ElementsAre("", ""));
}

TEST_F(I202Transfer, ARollUpThatCannotBeWrittenMergesNothing) {
  add_summary();
  run(bfdb, kSummary);
  WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path& file) {
    // Failing at the flush strikes after the new contents were written but before they take the
    // place of the old file. Files in the office's own folder are left alone, so the empty data
    // table shows that the merge waits for the roll-up.
    if (operation == FileOperation::kFlush && file.string().starts_with(aa)) {
      throw Error(Fault::kFileAccess, "磁盘写保护");
    }
  });
  Context failing{{files, lj.path()}, ui};
  ui.choose(medium.path()).act(kSummary).type({"0007", "西区"});
  hbdb(failing);
  EXPECT_EQ(ui.messages.back(), "磁盘写保护");
  EXPECT_THAT(rows_on_medium("ld1j1703", "a1"), ElementsAre("201015", "101015"));
  EXPECT_THAT(rows(kI202Data, "a1"), IsEmpty());
}

TEST_F(I202Transfer, ARollUpLeavesAFileThatAnotherProgramPutInPlaceMeanwhile) {
  add_summary();
  run(bfdb, kSummary);
  const Path backup = medium.locate("ld1j1703.dbf");
  const auto bytes_on_medium = [&] { return std::string(medium.read("ld1j1703.dbf")->bytes()); };
  // The other program's file has bytes of its own, so that an overwritten file can be told from a
  // kept one.
  const std::string theirs = bytes_on_medium() + "theirs";
  bool replaced = false;
  WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path& file) {
    // The exchange happens once, when the command is about to create the backup's name. By then it
    // has read the old contents, and what it would write rests on them.
    if (replaced || operation != FileOperation::kCreate || file != backup) return;
    replaced = true;
    const Path beside = medium.path() / "theirs.dbf";
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before it is renamed into place.
    std::ofstream(beside, std::ios::binary) << theirs;
    std::filesystem::rename(beside, backup);
  });
  Context replacing{{files, lj.path()}, ui};
  ui.choose(medium.path()).act(kSummary).type({"0007", "西区"});
  hbdb(replacing);
  EXPECT_TRUE(replaced);
  EXPECT_THAT(ui.messages.back(), HasSubstr("ld1j1703.dbf"));
  EXPECT_EQ(bytes_on_medium(), theirs);
  EXPECT_THAT(rows(kI202Data, "a1"), IsEmpty());
}

TEST_F(I202Transfer, TheDataFileHasTheOutsideCodingAndComesBackAsBasicForms) {
  // In the text the group digit leaves the code, a3 = 6 is written as 9 and a4 is padded to 08. On
  // the way back the group of B is worked out from b18 = 151 and b09 = 10, which give 4, and its
  // row 2 has become 99.
  add(kI202Data,
      {{{"a1", "3A23456789"}, {"a2", "3"}, {"a3", "6"}, {"a4", " 8"}, {"a5", "99"}, {"d26", "26"}},
       {{"a1", "1B"}, {"a2", "1"}, {"a5", " 2"}, {"b18", "151"}, {"b09", "10"}, {"d1", "1"}},
       {{"a1", "1C"}, {"a2", "1"}, {"a5", "99"}, {"d27", "27"}}});
  run(zhdb_d2old, kData);
  EXPECT_THAT(text_on_medium("ld1s1703.txt"),
              ::testing::StartsWith(R"("A23456789","","3","9","08","99","","","","","")" +
                                    figures(30, 26) + R"(,"","","","","","")" + "\r\n"));
  EXPECT_EQ(ui.messages.back(),
            "定报数据备份|1-定报表原始数据已经成功备份到" + aa + "ld1s1703.txt");

  fill(kI202Data, {});
  run(zhdb_d1old, kData);
  // Loading the same file again must replace the records and not add them a second time.
  run(zhdb_d1old, kData);
  EXPECT_THAT(rows(kI202Data, "a1 a2 a3 a4 a5 d1 d26 axe"),
              ElementsAre("3A23456789|3|6| 8|99|0|26|", "4B|4|||99|1|0|"));
  EXPECT_THAT(rows("zh/zh1s", "a1"), ElementsAre("A23456789", "B"));
}

TEST_F(I202Transfer, EveryKindOfTextInTheDataFileComesBackByteForByte) {
  std::vector<Values> forms;
  for (const char* code : {"1A", "1B", "1C", "1D", "1E", "1F", "1G"}) {
    forms.push_back({{"a1", code}, {"a2", "1"}, {"a5", "99"}, {"d1", "1"}});
  }
  add(kI202Data, forms);
  constexpr std::string_view kTexts = "a1 a dwfzr2 fr2 name2";
  set_every_kind_of_text(lj, kI202Data, "a dwfzr2 fr2 name2");
  // These bytes are taken before the cut character is added, because the half character is
  // expected to be gone after the round trip.
  const Lines before = stored_bytes(lj, kI202Data, kTexts);
  // Half a character that an older program left comes back without its half.
  add_cut_character(lj, kI202Data, "a");
  run(zhdb_d2old, kData);
  fill(kI202Data, {});
  run(zhdb_d1old, kData);
  EXPECT_EQ(stored_bytes(lj, kI202Data, kTexts), before);
  EXPECT_EQ(ui.messages.back(), "定报数据导入|定报表原始数据已经成功导入");
}

TEST_F(I202Transfer, TheSummaryFileIsReadAsItsWriterMeantIt) {
  add_summary();
  run(zhdb_d2old, kSummary);
  const std::string own = text_on_medium("ld1j1703.txt");
  EXPECT_EQ(own, R"("201015","09")" + figures(30, 1) + R"(,"","","","61","")" + "\r\n" +
                     R"("101015","26")" + figures(30, 30) + R"(,"","","","","")" + "\r\n");

  // One file mixes a heading line, quoted lines with 30 figures and plain lines with 44, the last
  // without a line end. The heading and the line whose figures are all 0 leave no record, so three
  // of the five lines arrive.
  put("ld1j1703.txt",
      "A1,A5,D1\n" + own + "30202,01" + figures(44, 34) + "\n30202,02" + figures(44, 0));
  run(zhdb_d1old, kSummary);
  EXPECT_THAT(rows(kI202Data, "a1 a5 d1 d30 d34 tele2"),
              ElementsAre("201015| 9|1|0|0|61", "101015|26|0|30|0|", "30202| 1|0|0|34|"));
  EXPECT_EQ(ui.messages.back(), "定报数据导入|定报表上报结果已经成功导入");
}

TEST_F(I202Transfer, TheQueryDownloadLosesItsFirstLineAndNoUnit) {
  // The first line is a heading and is dropped. The type 151 gives group 5 with 90 after it (D)
  // and group 4 with 10 (E). F has 110 with nothing after it, and is still loaded, with a blank
  // group.
  std::string text = "代码,登记号" + figures(40, 0) + "\n";
  for (const char* unit : {"A,,1,110,10,0511", "B,,2,110,20,1200", "C,,3,120,,4310",
                           "D,,4,151,90,8210", "E,,9,151,10,9900", "F,,7,110,,0010"}) {
    text += unit + std::string(",010000,名") + figures(30, 1) + ",钱,孙,李,61,20170401\n";
  }
  put("VEMO30D.TXT", text);
  expect_old_or_new(
      zhdb_d3old, [&] { return rows(kI202Data, "a1 a3 a4 a5"); },
      {"1A|2| 7|99", "2B|3| 8|99", "3C|4| 9|99", "5D|5|22|99", "4E|6|26|99", " F|7||99"});
  EXPECT_THAT(rows(kI202Data, "b001 a d1 dwfzr2 tele2 axe"),
              ::testing::Each("010000|名|1|钱|61|99"));
}

}  // namespace
}  // namespace vemo
