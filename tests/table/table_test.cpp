/*
 * Checks tables on disk from end to end: written by a TableWriter, changed in place by a
 * TableEditor, read through Table and Record, and copied, ordered and totalled. Files from other
 * producers are built byte by byte in Python, and Python libraries read back what is written here,
 * so that both directions are held against an outside view of the format. File systems that watch,
 * hold or fail an operation show when bytes reach the file and what a reader sees meanwhile. An
 * editor stores appended records beside its caller, so a test waits until they are stored before
 * it looks from outside.
 */
#include "table/table.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <random>
#include <thread>
#include <utility>

#include "files/error.h"
#include "files/watched_file_system.h"
#include "support/office.h"
#include "table/field_copier.h"
#include "table/order.h"
#include "table/table_editor.h"
#include "table/total.h"
#include "table/worksheet.h"

namespace vemo {
namespace {

// Gives each test its own folder and one layout of three fields. A record takes 14 bytes: one for
// the deletion mark, then 2, 5 and 6 for the fields.
class Tables : public ::testing::Test {
 protected:
  /// The table `name` with a code, a name and a figure.
  Table make(const std::vector<std::array<const char*, 3>>& rows, const Folder& where,
             std::string_view name = "t") {
    TableWriter writer(where, name, schema, Durability::kFlushed);
    for (const auto& values : rows) {
      RecordBuffer record(schema);
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Values go in as text and are fitted to the field: 统计局 takes 6 bytes in GBK, so the 5
        // bytes of name keep 统计 and a blank, and 2.345 becomes 2.35 in pay.
        record.set(schema.fields()[i], to_gbk(values[i]));
      }
      writer.add(record);
    }
    return writer.commit();
  }
  Table make(const std::vector<std::array<const char*, 3>>& rows) { return make(rows, folder); }

  static Lines all_of(const Table& table) {
    return rows_of(table, table.records(), "code name pay");
  }
  // Returns a copy, so that a test can hold the bytes from before a change against those after it.
  std::string bytes_of(std::string_view file) const {
    return std::string(folder.read(file)->bytes());
  }

  TemporaryFolder folder;
  const Schema schema{"t.dbf", {{"code", 'C', 2}, {"name", 'C', 5}, {"pay", 'N', 6, 2}}};
};

TEST_F(Tables, AnOutsideReaderReadsWhatWasWrittenEditedAndAppended) {
  make({{"b", "统计局", "-1.5"}, {"a", "", "2.345"}});
  TableEditor editor(folder, "t");
  // The editor counts records from 1, so this changes the record with code a, not the one with
  // code b.
  editor.set(2, schema.field("name"), to_gbk("甲"));
  editor.append(RecordBuffer(schema));
  // Without this wait the reader in the other process might still find a header that counts two
  // records.
  editor.wait_until_stored();

  EXPECT_EQ(python("import sys, dbfread\n"
                   "t = dbfread.DBF(sys.argv[1])\n"
                   "print(t.header.dbversion, t.encoding, t.header.numrecords, t.field_names)\n"
                   "print([list(r.values()) for r in t])\n",
                   folder.locate("t.dbf")),
            "3 cp936 3 ['CODE', 'NAME', 'PAY']\n"
            "[['b', '统计', -1.5], ['a', '甲', 2.35], ['', '', 0.0]]\n");
}

TEST_F(Tables, AnOutsideReaderReadsAWorksheet) {
  // The field names become the first row of the sheet. In the expected output below, 01 stays text
  // because its field is of type C, while 123.25 is a number.
  write_worksheet(folder, "全部.xls", make({{"01", "总计", "123.25"}}));
  EXPECT_EQ(python("import sys, xlrd\n"
                   "book = xlrd.open_workbook(sys.argv[1])\n"
                   "sheet = book.sheet_by_index(0)\n"
                   "print(book.biff_version, [sheet.row_values(r) for r in range(sheet.nrows)])\n",
                   folder.locate("全部.xls")),
            "21 [['code', 'name', 'pay'], ['01', '总计', 123.25]]\n");
}

TEST_F(Tables, ReadsOtherProducersFilesAndConvertsTheirTypes) {
  // A record is 33 bytes: the deletion mark and fields of 6, 4, 8, 5, 8 and 1. The second one is
  // marked deleted by its asterisk, and 263 more bytes stand between the 0D and the first record.
  python(R"(import struct, sys
fields = [(b'Code', b'N', 6, 2), (b'MEMO', b'M', 4, 0), (b'NAME', b'D', 8, 0), (b'PAY', b'C', 5, 0),
          (b'F', b'F', 8, 0), (b'OK', b'L', 1, 0)]
rows = [b'  11.00\1\2\3\4' b'20170115' b' 7.5\0' b'  1.5E+2' b'T',
        b'*      \0\0\0\0' b'        ' b'\0\0\0\0\0' b'********' b'?']
head = b''.join(struct.pack('<11sc4xBB14x', *f) for f in fields) + b'\r' + bytes(263)
open(sys.argv[1], 'wb').write(
    struct.pack('<B3xIHH20x', 0x30, 2, 32 + len(head), 33) + head + b''.join(rows)))",
         folder.path() / "THEIRS.DBF");
  // The file is THEIRS.DBF on disk, so the name is found whatever its case.
  const Table theirs(folder, "theirs");
  // The record marked deleted is among records() too. A figure filled with asterisks reads as
  // zero.
  EXPECT_THAT(rows_of(theirs, theirs.records(), "f ok"), ElementsAre("150|T", "0|?"));
  // A memo field does not keep the table from being opened; the error comes when that field is
  // asked for.
  EXPECT_EQ(error_of([&] { theirs.schema().find("memo"); }),
            "theirs.dbf的字段memo是M型（宽4），本程序不能读取");

  TableWriter writer(make({}));
  // Fields are matched by name whatever their case, and each value is converted to the type of its
  // target. MEMO has no counterpart in the target, so it is not read and raises no error.
  writer.add_by_name(theirs.schema(), theirs.records());
  // The date 20170115 is cut to the 5 bytes of name, and the NUL behind 7.5 does not spoil the
  // figure. The second record's blanks and NULs give empty texts and zero.
  EXPECT_THAT(all_of(writer.commit()), ElementsAre("11|20170|7.50", "||0.00"));
}

TEST_F(Tables, ReadsATextFieldWiderThan255BytesAsFoxProWritesIt) {
  // NOTE is 300 bytes wide: 44 in its width, 1 in the byte of the decimals. In the other table the
  // writer left a stray byte there, which the record size shows to be none of NOTE's width.
  python(R"(import struct, sys
def table(name, high, width):
  fields = [(b'CODE', b'C', 2, 0), (b'NOTE', b'C', width % 256, high), (b'PAY', b'N', 6, 2)]
  rows = [b'A1' + '统计'.encode('gbk').ljust(width - 1, b' ') + b'x' + b'  1.50',
          b'B2' + b' ' * width + b' -2.00']
  head = b''.join(struct.pack('<11sc4xBB14x', *f) for f in fields) + b'\r'
  open(sys.argv[1] + '/' + name, 'wb').write(
      struct.pack('<B3xIHH20x', 0x03, 2, 32 + len(head), 9 + width) + head +
      b''.join(b' ' + row for row in rows) + b'\x1a')
table('wide.dbf', 1, 300)
table('stray.dbf', 7, 44))",
         folder.path());
  // The record size decides: 1 + 2 + 300 + 6 makes the 309 of the wide table, so its high byte 1
  // counts as 256. In the other, 7 * 256 + 44 would not fit a record of 53 bytes, so the width
  // stays 44.
  for (const auto& [name, width] : {std::pair{"wide", 300U}, std::pair{"stray", 44U}}) {
    SCOPED_TRACE(name);
    const Table theirs(folder, name);
    EXPECT_EQ(theirs.field("note").width, width);
    // PAY stands behind NOTE, so it reads correctly just where the width of NOTE was taken
    // correctly.
    EXPECT_THAT(rows_of(theirs, theirs.records(), "code pay"), ElementsAre("A1|1.50", "B2|-2.00"));
    // 统计 takes 4 bytes and the x one, which leaves width - 5 blanks between them.
    EXPECT_EQ(theirs[0].text(theirs.field("note")).utf8(),
              "统计" + std::string(width - 5, ' ') + "x");
  }

  // Written again, it is what FoxPro's readers take, and what this program reads back.
  const Table theirs(folder, "wide");
  TableWriter writer(folder, "copy", theirs.schema(), Durability::kWorkFile);
  writer.add_by_name(theirs.schema(), theirs.records());
  const Table copy = writer.commit();
  EXPECT_EQ(copy[0].text(copy.field("note")).utf8(), theirs[0].text(theirs.field("note")).utf8());
  // The reader counts characters, not bytes: 2 for 统计, 295 blanks and the x make 298 for a field
  // of 300 bytes. The second note is all blanks and comes back empty.
  EXPECT_EQ(python("import sys, dbfread\n"
                   "t = dbfread.DBF(sys.argv[1])\n"
                   "print([(f.name, f.length) for f in t.fields], [len(r['NOTE']) for r in t])\n",
                   folder.locate("copy.dbf")),
            "[('CODE', 2), ('NOTE', 300), ('PAY', 6)] [298, 0]\n");
}

TEST_F(Tables, ReadsBinaryNumbersExactlyAndRefusesAMemoWhereOneIsRead) {
  python(R"(import struct, sys
fields = [(b'CODE', b'I', 4, 0), (b'PAY', b'B', 8, 2), (b'CASH', b'Y', 8, 4), (b'NAME', b'M', 4, 0)]
rows = [struct.pack('<idq', -7, 2.675, 12345678) + bytes(4),
        struct.pack('<idq', 2147483647, 0.1 + 0.2, -1) + bytes(4)]
head = b''.join(struct.pack('<11sc4xBB14x', *f) for f in fields) + b'\r'
open(sys.argv[1], 'wb').write(struct.pack('<B3xIHH20x', 0x30, 2, 32 + len(head), 25) + head +
                              b''.join(b' ' + row for row in rows)))",
         folder.path() / "theirs.dbf");
  const Table theirs(folder, "theirs");
  // 2.675 is held as 2.67499999..., but its writer meant 2.675, whose half goes up.
  EXPECT_THAT(rows_of(theirs, theirs.records(), "code pay cash"),
              ElementsAre("-7|2.68|1234.5678", "2147483647|0.30|-0.0001"));
  // The value is not rounded to the field's 2 decimals when it is read; that happens on display.
  // The number is the short decimal that identifies the double, not its long binary expansion.
  EXPECT_EQ(theirs[1].number(theirs.field("pay")), Number::parse("0.30000000000000004"));

  // This layout leaves out the memo field, so the copy goes through; the same copy into a table
  // with a name field is refused further down.
  const Schema no_memo("t.dbf", {{"code", 'C', 10}, {"pay", 'N', 6, 2}, {"cash", 'N', 12, 4}});
  TableWriter writer(folder, "t", no_memo, Durability::kFlushed);
  writer.add_by_name(theirs.schema(), theirs.records());
  const Table copied = writer.commit();
  EXPECT_THAT(rows_of(copied, copied.records(), "code pay cash"),
              ElementsAre("-7|2.68|1234.5678", "2147483647|0.30|-0.0001"));
  EXPECT_EQ(error_of([&] { TableWriter(make({})).add_by_name(theirs.schema(), theirs.records()); }),
            "theirs.dbf的字段name是M型（宽4），本程序不能读取");

  const Field pay = theirs.field("pay");
  for (const auto& [value, message] :
       {std::pair{std::numeric_limits<double>::quiet_NaN(), "不是有限的数"},
        std::pair{1e300, "1e+300太大，超出了本程序能存放的范围"}}) {
    std::string bytes(sizeof(value), '\0');
    std::memcpy(bytes.data(), &value, sizeof(value));
    // Overwrites the double of the second record in the file: offset_of counts from 0, while the
    // messages count records from 1. The table opened earlier sees the new bytes at its next read.
    folder.files()
        .open_for_update(folder.locate("theirs.dbf"))
        ->write(theirs.offset_of(1) + pay.offset, bytes);
    EXPECT_EQ(error_of([&] { theirs[1].number(pay); }),
              std::string("theirs.dbf第2条记录的字段pay：") + message);
  }

  // Written back, each holds what it was given.
  RecordBuffer own(theirs.schema());
  own.set(theirs.field("code"), Number(-2));
  own.set(theirs.field("pay"), *Number::parse("2.675"));
  own.set(theirs.field("cash"), *Number::parse("-1.23456"));
  // Three displays in a row: -2, then 2.68, then -1.2346, the last rounded to the four decimals
  // that type Y can hold.
  EXPECT_EQ(own.view().display(theirs.field("code")) + own.view().display(theirs.field("pay")) +
                own.view().display(theirs.field("cash")),
            "-22.68-1.2346");
  // 2^40 lies beyond a 4-byte integer, so it is refused rather than cut to its low bytes.
  EXPECT_EQ(error_of([&] { own.set(theirs.field("code"), Number(std::int64_t{1} << 40U)); }),
            "theirs.dbf的字段code是4字节整数，放不下1099511627776");
}

TEST_F(Tables, AFileCutShortAnywhereIsAnErrorThatNamesIt) {
  make({{"a", "甲", "1"}, {"b", "乙", "2"}});
  const std::string whole = bytes_of("t.dbf");
  // The last byte is the end mark, which may be missing.
  for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
    write_file(folder, "cut.dbf", whole.substr(0, size), Durability::kWorkFile);
    // The table is opened inside the call as well, so the error may come from opening it or from
    // asking for its size.
    EXPECT_THAT(error_of([&] { Table(folder, "cut").size(); }), HasSubstr("cut.dbf")) << size;
  }
  write_file(folder, "text.dbf", std::string(20'000, 'A'));
  EXPECT_EQ(error_of([&] { Table(folder, "text").size(); }), "text.dbf不是数据表文件");
  EXPECT_EQ(error_of([&] { Table(folder, "ld/none").size(); }), "找不到文件ld/none.dbf");
}

TEST_F(Tables, RecordsBeginWhereTheHeaderSizeSaysAtOrBehindTheDescriptors) {
  make({{"a", "甲", "1"}, {"b", "乙", "2"}});
  const std::string own = bytes_of("t.dbf");
  // Our header ends with the descriptors: 32 bytes, three descriptors and the 0D.
  const std::size_t descriptors_end = 32 + 3 * 32 + 1;
  // Writes the same two records behind a changed header. The header size stands in bytes 8 and 9,
  // low byte first: with 263 bytes of padding it is 392, stored as 88 01. The padding goes in
  // behind the 0D, so the records move back with it.
  const auto with_header = [&](char version, std::size_t padding, int header_size_change) {
    std::string bytes = own;
    bytes[0] = version;
    bytes.insert(descriptors_end, std::string(padding, '\0'));
    // A negative change wraps around in unsigned arithmetic and still gives the intended size: 129
    // and -1 make 128.
    const std::size_t header_size = descriptors_end + padding + header_size_change;
    bytes[8] = static_cast<char>(header_size & 0xFFU);
    bytes[9] = static_cast<char>(header_size >> 8U);
    write_file(folder, "padded.dbf", bytes, Durability::kWorkFile);
  };
  for (const auto& [version, padding] : {std::pair{'\x03', 1},
                                         {'\x03', 2},
                                         {'\x03', 263},
                                         {'\x30', 263},
                                         {'\x31', 263},
                                         {'\x30', 0}}) {
    // The header size alone decides where records begin. Version 30 comes both with 263 bytes of
    // padding and with none, and reads the same.
    with_header(version, padding, 0);
    const Table padded(folder, "padded");
    EXPECT_THAT(all_of(padded), ElementsAre("a|甲|1.00", "b|乙|2.00")) << padding;
  }
  // A size of 128 would have the records begin on the 0D that ends the descriptors, so the file is
  // refused instead of being read one byte off.
  with_header('\x03', 0, -1);
  EXPECT_EQ(error_of([&] { Table(folder, "padded").size(); }),
            "padded.dbf已损坏：表头长度记为128字节，而3个字段的说明到第129字节结束");
  with_header('\x03', 0, -40);
  EXPECT_THAT(error_of([&] { Table(folder, "padded").size(); }), HasSubstr("表头长度记为89字节"));
}

TEST_F(Tables, ANumberThatDoesNotFitOrIsNoneNamesItsPlaceAndChangesNothing) {
  const Table table = make({{"a", "", "1"}, {"b", "", "999.99"}});
  const Field pay = table.field("pay");
  const std::string before = bytes_of("t.dbf");
  EXPECT_EQ(error_of([&] {
              // The first record goes from 1.00 to 2.00 and fits; the second would become 1000.99,
              // which needs 7 bytes.
              update_table(table, [&](RecordBuffer& row) { row.set(pay, row.number(pay) + 1); });
            }),
            "t.dbf的字段pay只有6位，放不下1000.99");
  // The first record's change is dropped as well: an update takes effect as a whole or not at all.
  // The listing then shows that no work file is left behind.
  EXPECT_EQ(bytes_of("t.dbf"), before);
  EXPECT_THAT(folder.files().list(folder.path()), ElementsAre("t.dbf"));

  folder.files()
      .open_for_update(folder.locate("t.dbf"))
      ->write(table.offset_of(1) + pay.offset, "x");
  EXPECT_EQ(error_of([&] { table[1].number(pay); }), "t.dbf第2条记录的字段pay：“x99.99”不是数字");

  // A byte that no screen can show would end the message there, or be lost.
  folder.files()
      .open_for_update(folder.locate("t.dbf"))
      ->write(table.offset_of(1) + pay.offset, std::string("\0\x1B\xFF", 3));
  // The three bytes replace x99, so .99 remains. NUL and escape are written out as codes, while
  // FF, which begins no GBK character, becomes the replacement character.
  EXPECT_EQ(error_of([&] { table[1].number(pay); }),
            "t.dbf第2条记录的字段pay：“\\x00\\x1B\uFFFD.99”不是数字");
}

TEST(Record, OnlyBlanksOrAsterisksAloneReadAsZeroAndAHugeFigureIsCalledTooLarge) {
  const Schema schema("t.dbf", {{"n", 'N', 12, 2}});
  // Asterisks count as zero when they fill the whole field, as other programs write a figure that
  // did not fit. One asterisk beside a digit, a letter or a point makes the text no number.
  const std::pair<const char*, const char*> cases[] = {
      {"            ", "0.00"},
      {"************", "0.00"},
      {"     3.4e-21", "0.00"},
      {"       1e-40", "0.00"},
      {"          *5", "t.dbf第1条记录的字段n：“*5”不是数字"},
      {"        *abc", "t.dbf第1条记录的字段n：“*abc”不是数字"},
      {"       **.**", "t.dbf第1条记录的字段n：“**.**”不是数字"},
      {"        1e36", "t.dbf第1条记录的字段n：1e36太大，超出了本程序能存放的范围"},
  };
  for (const auto& [stored, read] : cases) {
    // The blank in front is the deletion mark, so the figure itself starts at offset 1.
    const std::string record = " " + std::string(stored);
    std::string display;
    const std::string error =
        error_of([&] { display = Record(record, 1).display(schema.fields()[0]); });
    // A display that is still empty means that the read threw, since a figure that is read shows
    // at least a digit; then the error text is compared instead.
    EXPECT_EQ(display.empty() ? error : display, read) << record;
  }
  // Text that is parsed into a figure says the same.
  RecordBuffer record(schema);
  // A buffer being filled has no place in a table yet, so this message names the field without a
  // record number.
  EXPECT_EQ(error_of([&] { record.set(schema.fields()[0], GbkView("1e36")); }),
            "t.dbf的字段n：1e36太大，超出了本程序能存放的范围");
}

TEST(FieldCopier, FindsEveryUnfitByteOfATextFromOutsideWhereverItStands) {
  // Fields of every width at every offset, so that each byte is looked at in each way.
  for (std::size_t lead = 1; lead <= 9; ++lead) {
    // The text starts at offsets 2 to 10, which covers each position within a word of eight bytes,
    // and its widths run from one byte to just past two such words.
    for (std::size_t width = 1; width <= 17; ++width) {
      const Schema from("in.dbf", {{"lead", 'C', lead}, {"t", 'C', width}, {"z", 'C', 3}});
      const Schema to("to.dbf", {{"t", 'C', width}});
      const FieldCopier copier = FieldCopier::for_incoming(from, to, {});
      const Field text = from.fields()[1];
      for (std::size_t at = 0; at < width; ++at) {
        for (const char unfit : {'\0', '\xFF'}) {
          // Everything but the one unfit byte is plain, so an error can come from that byte alone.
          std::string record(from.record_size(), 'a');
          record[0] = ' ';
          record[text.offset + at] = unfit;
          RecordBuffer copied(to);
          const std::string error = error_of([&] { copier.copy(Record(record, 1), copied); });
          // A NUL at the end is padding.
          if (unfit == '\0' && at + 1 == width) {
            EXPECT_EQ(error, "no error");
            // The padding NUL is replaced by a blank in the copy, so it does not reach the table.
            EXPECT_EQ(copied.view().stored(to.fields()[0]), std::string(width - 1, 'a') + " ");
          } else {
            EXPECT_THAT(error, HasSubstr("in.dbf第1条记录的字段t"))
                << lead << " " << width << " " << at;
          }
        }
      }
    }
  }
}

/// What a copy from outside gives when each text is checked alone: the record as taken, or the
/// name of the first field that refuses it.
std::pair<std::string, std::string> taken_text_by_text(const Schema& from, std::string record,
                                                       std::size_t longest_first_code) {
  // Fields are checked in the order of the record, and the first that refuses ends the check. The
  // copier has to name the same field, even where a later one is unfit too.
  for (const Field& field : from.fields()) {
    if (field.type != 'C') continue;
    const std::string_view stored(record.data() + field.offset, field.width);
    // The set is given with its length because a plain literal would end at the NUL. For a text of
    // padding alone the search gives npos, and npos + 1 is 0, which leaves an empty text.
    std::string_view text =
        stored.substr(0, stored.find_last_not_of(std::string_view(" \0", 2)) + 1);
    const std::size_t bad = first_non_gbk_byte(text);
    // A cut is a first half with nothing but padding behind it. In "a\xB6 " the trimmed text has 2
    // bytes and the fault is at 1, the last, so it is a cut and the record keeps "a" and two
    // blanks. FF begins no character and does not count as a half.
    const bool cut = bad != std::string_view::npos && bad + 1 == text.size() &&
                     static_cast<unsigned char>(text[bad]) > 0x80 &&
                     static_cast<unsigned char>(text[bad]) < 0xFF;
    // A code is refused where a byte would be dropped from it.
    const bool code = field.offset == 1 && longest_first_code > 0;
    if (cut) text.remove_suffix(1);
    // Measured without its blanks, and after the half character is gone.
    const bool too_long = code && GbkView::of_bytes(text).trimmed().size() > longest_first_code;
    // A NUL needs its own test because first_non_gbk_byte lets it pass as ASCII. One that is still
    // here after trimming stands inside the text, not in its padding.
    if (text.find('\0') != std::string_view::npos || (bad != std::string_view::npos && !cut) ||
        too_long || (cut && code)) {
      return {"", field.name};
    }
    // A record that needs no repair stays exactly as it was, byte for byte.
    if (cut || stored.find('\0') != std::string_view::npos) {
      std::string padded(text);
      padded.resize(field.width, ' ');
      record.replace(field.offset, field.width, padded);
    }
  }
  return {record, ""};
}

std::string layout_of(const Schema& schema) {
  std::string layout;
  for (const Field& field : schema.fields()) {
    layout += " " + std::string(1, field.type) + std::to_string(field.width);
  }
  return layout;
}

TEST(FieldCopier, TakesOrRefusesARecordFromOutsideAsItsTextsCheckedOneByOneWould) {
  // Texts side by side and between figures, with characters that end or cross their edges, NULs,
  // halves of characters and bytes that no GBK writer writes.
  constexpr unsigned char kBytes[] = {' ',  ' ',  'a',  '1',  '\0', 0x40, 0x7F, 0x80,
                                      0x81, 0xB6, 0xAB, 0xA1, 0xFE, 0xFF, 0xB6, 0xAB};
  // The fixed seed gives the same layouts and records in each run with the same library, so a
  // failure can be repeated.
  std::mt19937 dice(6);
  for (int layout = 0; layout < 400; ++layout) {
    Fields fields;
    for (std::size_t count = 1 + dice() % 7, i = 0; i < count; ++i) {
      const bool figure = dice() % 5 == 0;
      fields.push_back(
          {"f" + std::to_string(i), figure ? 'N' : 'C', 1 + dice() % (figure ? 4 : 19)});
    }
    const Schema from("in.dbf", fields);
    const Schema to("to.dbf", fields);
    const std::size_t longest_first_code = layout % 3 == 0 ? 3 : 0;
    std::vector<KeyLimit> keys;
    // Every third layout limits the first field to 3 bytes as a code. The key is spelled F0 and
    // the field f0, so the limit has to be found whatever the case.
    if (longest_first_code > 0) keys.push_back({"F0", longest_first_code});
    const FieldCopier copier = FieldCopier::for_incoming(from, to, keys);
    for (int round = 0; round < 100; ++round) {
      std::string record(from.record_size(), ' ');
      // Sets how much of the texts stays blank: at 0 each byte is drawn from the list above, at 4
      // none is. Without such quiet records nearly all would be refused, and the copying itself
      // would hardly be tested.
      const unsigned plain = dice() % 5;
      for (const Field& field : from.fields()) {
        for (std::size_t at = 0; at < field.width; ++at) {
          char& byte = record[field.offset + at];
          if (field.type == 'N') {
            // A figure is blanks and one digit from 1 to 9, so it is well formed and a refusal can
            // come from a text alone.
            if (at + 1 == field.width) byte = static_cast<char>('1' + dice() % 9);
          } else if (dice() % 4 >= plain) {
            byte = static_cast<char>(kBytes[dice() % std::size(kBytes)]);
          }
        }
      }
      const auto [expected, refused_by] = taken_text_by_text(from, record, longest_first_code);
      RecordBuffer copied(to);
      const std::string error = error_of([&] { copier.copy(Record(record, 1), copied); });
      if (refused_by.empty()) {
        ASSERT_EQ(error, "no error") << testing::PrintToString(record);
        // Source and target have the same fields at the same offsets, so whole records can be
        // compared.
        ASSERT_EQ(copied.view().bytes(), expected) << testing::PrintToString(record);
      } else {
        ASSERT_THAT(error, testing::StartsWith("in.dbf第1条记录的字段" + refused_by))
            << testing::PrintToString(record) << layout_of(from);
      }
    }
  }
}

TEST(Record, ReadsAFigureJustAsItsTextIsParsed) {
  // Every mixture of what stands on either side of the blank and of the digits in ASCII.
  constexpr std::string_view kBytes = " !-./09:@";
  for (const std::size_t width : {7, 8, 10, 16, 17}) {
    const Schema schema("t.dbf", {{"n", 'N', width}});
    // The mixture is read as a number of four digits in base 9, one for each of the places set
    // below: the first byte, the fifth before the last, and the last two. The other bytes are
    // blanks or sevens by turns.
    for (std::size_t mixture = 0; mixture < 9 * 9 * 9 * 9; ++mixture) {
      std::string bytes(1 + width, mixture % 2 == 0 ? ' ' : '7');
      std::size_t rest = mixture;
      for (const std::size_t at : {std::size_t{1}, width - 5, width - 1, width}) {
        bytes[at] = kBytes[rest % 9];
        rest /= 9;
      }
      const std::string text = bytes.substr(1);
      const bool blank = GbkView::of_bytes(text).blank();
      std::optional<Number> read;
      // When the read throws, the error is dropped and the optional stays empty, which is also
      // what parse gives for text that is no number.
      error_of([&] { read = Record(bytes).number(schema.fields()[0]); });
      ASSERT_TRUE(read == (blank ? Number() : Number::parse(text))) << '"' << text << '"';
    }
  }
}

TEST_F(Tables, WhatDidNotChangeIsNotWrittenAndOneFieldIsWrittenInPlace) {
  make({{"a", "", "1"}, {"b", "", "2"}});
  std::vector<FileOperation> writes;
  WatchedFileSystem files(system_files(), [&](FileOperation operation, const Path&) {
    // Listing and reading are left out, so that any other operation on the files counts as a
    // write.
    if (operation != FileOperation::kList && operation != FileOperation::kRead) {
      writes.push_back(operation);
    }
  });
  TableEditor editor({files, folder.path()}, "t");
  // Neither a rewrite that changes no record nor packing without deleted records may touch the
  // file; nor may setting a code to the value it already has.
  update_table(
      editor.table(), [](RecordBuffer&) {}, DeletedRecords::kPack);
  editor.set(1, schema.field("code"), "a");
  EXPECT_THAT(writes, IsEmpty());

  editor.set(1, schema.field("code"), "c");
  editor.wait_until_stored();
  // The change is one write into the existing file and one flush, with no second file that
  // replaces it.
  EXPECT_THAT(writes, ElementsAre(FileOperation::kOpenForUpdate, FileOperation::kWrite,
                                  FileOperation::kFlush));
}

/// Holds every flush of a table until it is let go, and notes what reaches the file meanwhile.
class HeldFlushes {
 public:
  explicit HeldFlushes(const Folder& folder) : folder_(folder) {}

  FileSystem& files() { return files_; }
  // May be called once, since a promise takes its value a single time; flushes after that pass
  // without waiting.
  void let_go() { go_.set_value(); }
  /// The operations in the order made, as "W" for a write and "F" for a flush, with the thread
  /// that made them: "main" or "beside".
  Lines operations() const { return operations_; }
  /// The records that the header of `name` counted as each flush began.
  std::vector<std::size_t> counts_at_flushes() const { return counts_; }

 private:
  void watch(FileOperation operation) {
    if (operation != FileOperation::kWrite && operation != FileOperation::kFlush) return;
    const std::string thread = std::this_thread::get_id() == main_ ? "main" : "beside";
    operations_.push_back((operation == FileOperation::kWrite ? "W " : "F ") + thread);
    if (operation != FileOperation::kFlush) return;
    // Reads through the plain folder, not the watched one, so it sees what an outside reader would
    // and does not set off this watch again.
    counts_.push_back(Table(folder_, "t").size());
    // The limit keeps a run from hanging if nobody lets go: the flush then fails with an error.
    if (let_go_.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      throw Error(Fault::kFileAccess, "没有人放行");
    }
  }

  Folder folder_;
  // Taken while the object is built, so the thread that builds it is the one called main.
  std::thread::id main_ = std::this_thread::get_id();
  std::promise<void> go_;
  std::shared_future<void> let_go_ = go_.get_future().share();
  Lines operations_;
  std::vector<std::size_t> counts_;
  // Declared last because its callback uses the members above: they are built before it and
  // destroyed after it.
  WatchedFileSystem files_{system_files(),
                           [this](FileOperation operation, const Path&) { watch(operation); }};
};

TEST_F(Tables, AnAppendedRecordGoesToTheMediumBesideTheCallerAndIsCountedOnlyOnceItIsThere) {
  make({{"a", "甲", "1"}, {"b", "乙", "2"}});
  HeldFlushes held(folder);
  TableEditor editor({held.files(), folder.path()}, "t");
  RecordBuffer record(schema);
  record.set(schema.field("code"), "c");

  // While the medium is busy, the editor has the record and no outside reader counts it.
  EXPECT_EQ(editor.append(record), 3);
  EXPECT_THAT(all_of(editor.table()), ElementsAre("a|甲|1.00", "b|乙|2.00", "c||0.00"));
  EXPECT_EQ(Table(folder, "t").size(), 2);

  held.let_go();
  editor.wait_until_stored();
  // The caller makes two writes and returns. The other thread flushes them, then writes once more
  // and flushes again.
  EXPECT_THAT(held.operations(),
              ElementsAre("W main", "W main", "F beside", "W beside", "F beside"));
  // The header still counts 2 records when the first flush begins and 3 at the second, so the new
  // count is written after the record has been flushed. A stop in between leaves a table of 2
  // whole records.
  EXPECT_THAT(held.counts_at_flushes(), ElementsAre(2, 3));
  EXPECT_THAT(all_of(Table(folder, "t")), ElementsAre("a|甲|1.00", "b|乙|2.00", "c||0.00"));
}

TEST_F(Tables,
       AChangeThatCannotBeStoredIsReportedByTheNextStepWithItsRecordAndLeavesTheFileAsItWas) {
  make({{"a", "甲", "1"}});
  const std::string before = bytes_of("t.dbf");
  struct Case {
    const char* step;
    std::function<void(TableEditor&)> next;
  };
  const Case cases[] = {
      {"next change",
       [](TableEditor& editor) { editor.set(1, editor.table().field("code"), "x"); }},
      {"next append", [&](TableEditor& editor) { editor.append(RecordBuffer(schema)); }},
      {"removal", [](TableEditor& editor) { editor.remove(1); }},
      {"wait", [](TableEditor& editor) { editor.wait_until_stored(); }},
      {"end", [](TableEditor& /*editor*/) {}},
  };
  // Each step comes right after an append whose flush fails, and must report that failure instead
  // of its own result. With the last one, the report comes as the editor goes out of scope.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.step);
    // Writes succeed and flushes fail, so the bytes of the record do get into the file.
    WatchedFileSystem failing(system_files(), [](FileOperation operation, const Path&) {
      if (operation == FileOperation::kFlush) throw Error(Fault::kFileAccess, "磁盘读写错误");
    });
    EXPECT_EQ(error_of([&] {
                TableEditor editor({failing, folder.path()}, "t");
                editor.append(RecordBuffer(schema));
                each.next(editor);
              }),
              "第2条记录的修改未能存盘：磁盘读写错误");
    // The record is in the file, but its header does not count it.
    EXPECT_THAT(all_of(Table(folder, "t")), ElementsAre("a|甲|1.00"));
    // Puts the file back for the next case, without the bytes that the failed append left behind
    // the counted records.
    write_file(folder, "t.dbf", before);
  }
}

TEST_F(Tables, AFileIsReplacedUnderTheSpellingItHas) {
  write_file(folder, "LD1011.TXT", "old");
  // The name matches the existing file except for case, so it replaces that file's contents and
  // leaves one entry under the old spelling.
  write_file(folder, "ld1011.txt", "new");
  EXPECT_THAT(folder.files().list(folder.path()), ElementsAre("LD1011.TXT"));
  EXPECT_EQ(bytes_of("Ld1011.txt"), "new");
}

TEST_F(Tables, OrdersAndLookUpsKeepEqualKeysInStoredOrder) {
  const Table table = make({{"b", "1", "0"}, {"a", "2", "0"}, {"b", "3", "0"}, {" b", "4", "0"}});
  // The blank before the b sorts ahead of letters, so record 4 comes first; the two equal keys b
  // stay in the order 1, 3.
  EXPECT_THAT(rows_of(table, sorted(table, "code"), "name"), ElementsAre("4", "2", "1", "3"));
  // Blanks behind a key do not count, but one in front does: " b" is not found under b.
  EXPECT_THAT(rows_of(table, Lookup(table, "code").all("b  "), "name"), ElementsAre("1", "3"));
  EXPECT_FALSE(Lookup(table, "code").contains(""));
}

TEST_F(Tables, ALongOrderIsTheOneThatComparingTheKeysGives) {
  // Enough records to be ordered a byte at a time, many keys alike, Chinese, blank and with
  // blanks before them.
  const std::array<const char*, 6> codes = {"b", "a", " b", "甲", "", "乙"};
  const std::array<const char*, 4> names = {"1", "统计", "1 1", "z"};
  std::mt19937 dice(7);
  std::vector<std::array<const char*, 3>> rows;
  for (int row = 0; row < 1000; ++row) {
    rows.push_back({codes[dice() % codes.size()], names[dice() % names.size()], "0"});
  }
  const Table table = make(rows);
  // Compares records by position, not by key, so that equal keys in a different order show up as a
  // difference.
  const auto positions = [](const Records& records) {
    std::vector<std::size_t> found;
    for (const Record record : records) found.push_back(record.position());
    return found;
  };
  for (const std::string_view key : {"code", "code name", "name code"}) {
    SCOPED_TRACE(key);
    Records compared = table.records();
    // A stable sort on the whole keys serves as the measure, since it keeps equal keys in stored
    // order.
    std::stable_sort(compared.begin(), compared.end(), [&](Record a, Record b) {
      return key_of(a, table.fields(key)) < key_of(b, table.fields(key));
    });
    EXPECT_EQ(positions(sorted(table, key)), positions(compared));
  }
}

TEST_F(Tables, ATotalHasARecordForEachRunOfAdjacentKeys) {
  const Table table =
      make({{"a", "1", "0.1"}, {"a", "2", "0.2"}, {"b", "3", "5"}, {"a", "4", "7"}});
  // Only neighbours are added together, so the last a gets a total of its own; records must be
  // ordered by the key first where one total per key is wanted. Fields that are neither key nor
  // figure come from the first record of the run.
  const RecordBuffers totals = total(table.records(), table.fields("code"), table.fields("pay"));
  EXPECT_THAT(rows_of(table, records_of(totals), "code name pay"),
              ElementsAre("a|1|0.30", "b|3|5.00", "a|4|7.00"));
}

TEST_F(Tables, ATableIsReplacedAndEditedWhileItsOldVersionIsReadInAFolderWithAChineseName) {
  const Folder office(system_files(), folder.path() / path_of("统计局 备份"));
  office.create_folder("");
  const Table old = make({{"a", "甲", "1"}, {"b", "乙", "2"}}, office, "单位");
  // Replaces the table while old is still open; old goes on reading the contents it was opened
  // with.
  make({{"c", "丙", "3"}}, office, "单位");
  TableEditor editor(office, "单位");
  editor.set(1, schema.field("name"), to_gbk("丁"));

  EXPECT_THAT(all_of(old), ElementsAre("a|甲|1.00", "b|乙|2.00"));
  EXPECT_THAT(all_of(editor.table()), ElementsAre("c|丁|3.00"));
  EXPECT_THAT(all_of(Table(office, "单位")), ElementsAre("c|丁|3.00"));
  EXPECT_THAT(office.files().list(office.path()), ElementsAre("单位.dbf"));
  // The editor is still open here, so an open table or editor does not hold the lock on its
  // folder.
  EXPECT_TRUE(office.files().try_lock(office.path()));
}

TEST_F(Tables, TheLockOnAFolderHasOneHolderAtATime) {
  std::unique_ptr<FolderLock> first = system_files().try_lock(folder.path());
  EXPECT_TRUE(first && !system_files().try_lock(folder.path()));
  // Dropping the holder releases the lock, and the next attempt succeeds.
  first.reset();
  EXPECT_TRUE(system_files().try_lock(folder.path()));
}

}  // namespace
}  // namespace vemo
