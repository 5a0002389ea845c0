/*
 * Writes records as comma-separated GBK text and reads such text back. The tests fix what the
 * reader tolerates, what it refuses and with which message, and how the writer mends or refuses
 * texts. A random test holds the writer against line_text_slowly(), a plain second account of the
 * same rules, and reads each accepted text back.
 */
#include "table/delimited_text.h"

#include <optional>
#include <random>

#include "support/office.h"

namespace vemo {
namespace {

class DelimitedText : public ::testing::Test {
 protected:
  // Gives each line as "name|count". One record buffer takes all lines in turn, so a value that a
  // short line lacks must be reset by store(), or the count of the line before would show.
  Lines read(std::string_view text, LineRules rules = {}) {
    Lines lines;
    RecordBuffer record(schema);
    for (DelimitedReader reader("f.txt", text, rules); reader.next_line();) {
      reader.store(schema.fields(), record);
      lines.push_back(record.view().display(name) + "|" + record.view().display(count));
    }
    return lines;
  }

  const Schema schema{"t.dbf", {{"name", 'C', 12}, {"count", 'N', 3}}};
  // Taken from `schema`, which therefore has to be declared first.
  const Field name = schema.field("name");
  const Field count = schema.field("count");
};

TEST_F(DelimitedText, CommasQuotesAndLineBreaksInAValueShiftNothing) {
  RecordBuffers records;
  for (const char* value : {" a,\"b\",", "\"", "c\r\nd\ne", ""}) {
    // The values hold what could be taken for structure: commas, quotes, and line breaks of both
    // lengths.
    records.emplace_back(schema).set(name, to_gbk(value));
    records.back().set(count, -5);
  }
  const TemporaryFolder folder;
  write_delimited(folder, "f.txt", records_of(records), schema.fields(), Durability::kFlushed);
  const std::string text(folder.read("f.txt")->bytes());

  // Quotes are doubled, CR LF and LF each become one blank, and an empty text still gets its
  // quotes. Numbers stand without quotes.
  EXPECT_EQ(text, "\" a,\"\"b\"\",\",-5\r\n\"\"\"\",-5\r\n\"c d e\",-5\r\n\"\",-5\r\n");
  EXPECT_THAT(read(text), ElementsAre(" a,\"b\",|-5", "\"|-5", "c d e|-5", "|-5"));
}

TEST_F(DelimitedText, ReadsWhatOtherWritersMayWrite) {
  // Surplus values are dropped, blank lines skipped, and blanks around quoted values ignored. A
  // missing or empty count reads as 0, and the quote after the 5 stays part of the value.
  EXPECT_THAT(read("a,1,surplus\n\r\n  \n\"b\" , \"2\"\r\nc\n,\n\"5\" disk\",3\r\n\x1A"),
              ElementsAre("a|1", "b|2", "c|0", "|0", "5\" disk|3"));
}

TEST_F(DelimitedText, EndsALineAtCrLfAtLfAndAtCrAlone) {
  // Both "\r\r" and "\n\r" leave an empty line between, which yields no record.
  EXPECT_THAT(read("a,1\rb,2\r\nc,3\nd,4\r\re,5\n\rf,6"),
              ElementsAre("a|1", "b|2", "c|3", "d|4", "e|5", "f|6"));
  // Long runs of empty lines yield nothing either, whichever byte ends them.
  EXPECT_THAT(read(std::string(3000, '\r') + "a,1\r" + std::string(3000, '\n') + "b,2\r"),
              ElementsAre("a|1", "b|2"));
}

TEST_F(DelimitedText, RefusesALastLineCutShortButFillsShortLinesThatEnd) {
  // The last line has only one value but ends with CR, so it is complete and its count is filled
  // with 0.
  EXPECT_THAT(read("a,1\nb\n\"c\"\r"), ElementsAre("a|1", "b|0", "c|0"));
  EXPECT_THAT(read("a,1\nb\x1A"), ElementsAre("a|1", "b|0"));  // the end mark ends it too
  // With all its values present, the last line needs no line break.
  EXPECT_THAT(read("a,1\nb,2"), ElementsAre("a|1", "b|2"));
  // One value of two and no line break may mean that the file was cut off, so the line is not
  // filled up.
  EXPECT_EQ(error_of([&] { read("a,1\nb"); }),
            "f.txt第2行只有1项，应有2项，且后面没有换行，文件不完整");
  EXPECT_EQ(error_of([&] { read("a,1\nb", {.values = 2}); }),
            "f.txt第2行只有1项，应有2项，且后面没有换行，文件不完整");
  // With a number of values demanded, a short line is an error even if it ends properly; the
  // message then says nothing of a missing line break.
  EXPECT_EQ(error_of([&] { read("a,1\nb\n", {.values = 2}); }), "f.txt第2行有1项，应有2项");
}

TEST_F(DelimitedText, CutsTextsAtAWholeCharacterButRefusesALongUnitCode) {
  // 一二三四五六七 is 14 bytes, for a field of 12.
  EXPECT_THAT(read("\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF,1\n"
                   "a\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9,2"),
              ElementsAre("一二三四五六|1", "a一二三四五|2"));
  // A code is never shortened, since the result could be another unit's code. Trailing blanks do
  // not count: 12 characters and two blanks pass, 13 characters do not.
  const LineRules code{.code_field = "name"};
  EXPECT_THAT(read("A12345678901  ,1", code), ElementsAre("A12345678901|1"));
  EXPECT_EQ(error_of([&] { read("A1234567890,1\nA123456789012,2", code); }),
            "f.txt第2行的单位代码“A123456789012”超过12位，截短后会成为别的单位的代码");
  // The width given here goes before the field's own 12: nine characters pass and ten are refused.
  const LineRules narrower{.code_field = "name", .code_width = 9};
  EXPECT_THAT(read("A00000001 ,1", narrower), ElementsAre("A00000001|1"));
  EXPECT_EQ(error_of([&] { read("A000000011,1", narrower); }),
            "f.txt第1行的单位代码“A000000011”超过9位，截短后会成为别的单位的代码");
}

TEST_F(DelimitedText, TakesTabsAndOneEndMarkButNoOtherControlByte) {
  // Line breaks may follow the end mark, but no text and no second mark.
  EXPECT_THAT(read("a\tb,1\r\nc,2\r\n\x1A\r\n"), ElementsAre("a\tb|1", "c|2"));
  EXPECT_THAT(read("plain ASCII,3"), ElementsAre("plain ASCII|3"));
  // GBK that is UTF-8 as bytes too: 谢伟, 郑伟, 钱; and 东湖€.
  EXPECT_THAT(read("\xD0\xBB\xCE\xB0,1\n\xD6\xA3\xCE\xB0,2\n\xC7\xAE,3\n\xB6\xAB\xBA\xFE\x80,4"),
              ElementsAre("谢伟|1", "郑伟|2", "钱|3", "东湖€|4"));
  // Each file text stands with its whole message. Lines, values and bytes are counted from 1, so
  // the form feed after "abcdefgh," is byte 10.
  const std::pair<std::string, std::string> refused[] = {
      {"a,1\r\n\x1A\x1A", "f.txt不是文本文件：第2行第1个字节是0x1a"},
      {"a,1\x1A\nb,2", "f.txt不是文本文件：第1行第4个字节是0x1a"},
      {"a\x7F,1", "f.txt不是文本文件：第1行第2个字节是0x7f"},
      {"abcdefgh,\x0C", "f.txt不是文本文件：第1行第10个字节是0x0c"},
      {"\xB6\xAB\xFF,1", "f.txt不是GBK编码的文本：第1行第3个字节起不是GBK字符"},
      {"a,1\n\"\xB6", "f.txt不是GBK编码的文本：第2行第2个字节起不是GBK字符"},
      {"\"a,1", "f.txt第1行第1项的引号没有结束，文件可能不完整"},
      {"a,\"b\"c,1", "f.txt第1行第2项的引号结束后还有其他文字，不是逗号"},
      {"\"a\nb\",1",
       "f.txt第1行第1项的引号中有换行，可能是Excel单元格内的换行，请删去换行后再导入"},
      {"\"a\r\nb\",1",
       "f.txt第1行第1项的引号中有换行，可能是Excel单元格内的换行，请删去换行后再导入"},
      // Each line alone could be GBK; only the whole file shows it is not.
      {"\xE4\xB8\x9C\xE6\xB9\x96,1\n\xE5\x8E\x82\xE5\x8E\x82,2",
       "f.txt不是GBK编码的文本，而是UTF-8编码文本"},
      {"a,1\n\xE4\xB8\x9C,2", "f.txt不是GBK编码的文本，而是UTF-8编码文本"},
  };
  for (const auto& [text, message] : refused) EXPECT_EQ(error_of([&] { read(text); }), message);
}

/// What a text of a record comes to in a line, byte by byte: the text itself, without its
/// trailing blanks and NULs, with what cannot stand on a line mended; or nothing where it must
/// not go out.
std::optional<std::string> line_text_slowly(std::string_view stored, bool code) {
  const std::string_view text = GbkView::of_bytes(stored).trimmed_right().bytes();
  std::string line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Trailing NULs are already trimmed, so a NUL met here stands inside the text.
    if (byte == 0 || byte == 0xFF) return std::nullopt;
    if (byte > 0x80) {
      // The first byte of a pair with nothing after it: an ordinary text loses it, so "ab\xB5"
      // gives "ab", but a code must not change and is refused.
      if (at + 1 == text.size()) return code ? std::nullopt : std::optional(line);
      const auto second = static_cast<unsigned char>(text[at + 1]);
      // The second byte of a pair lies from 0x40 to 0xFE, without 0x7F.
      if (second < 0x40 || second == 0x7F || second == 0xFF) return std::nullopt;
      // Takes both bytes and steps over the second, which could otherwise be mistaken for a
      // character of its own.
      line += text.substr(at++, 2);
    } else if (byte == '\t' || (byte >= ' ' && byte != 0x7F) || byte == 0x80) {
      line += static_cast<char>(byte);
    } else if (code) {
      // A control byte in a code is refused, because a blank in its place would make a different
      // code.
      return std::nullopt;
    } else {
      // CR LF becomes one blank, not two. At the last byte substr() gives an empty text, so
      // nothing is read past the end.
      if (byte == '\r' && text.substr(at + 1, 1) == "\n") ++at;
      line += ' ';
    }
  }
  return line;
}

TEST_F(DelimitedText, WritesWhatReadsBackOrRefusesTheTextAsAReadingByteByByteSays) {
  // Bytes that each path of the writer meets: ASCII, quotes and commas, control bytes, the first
  // and second bytes of pairs, and what begins none.
  constexpr std::string_view kBytes("ab \",\t\r\n\x01\x1A\x7F\x00\x80\x81\xB5\xA5\x40\xFE\xFF", 19);
  const Schema texts{"t.dbf", {{"code", 'C', 24}, {"text", 'C', 24}}};
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937 random(28);
  const TemporaryFolder folder;
  for (int round = 0; round < 4000; ++round) {
    std::string stored(texts.fields()[0].width, ' ');
    // From 0 up to the full width, so both blank and completely filled fields occur; the rest
    // stays blank.
    const std::size_t length = random() % (stored.size() + 1);
    for (std::size_t at = 0; at < length; ++at) {
      // Runs of Chinese and of ASCII, as texts have them, so that whole words of either occur.
      const bool chinese = (at / 8 + round) % 3 == 0;
      // Of the three stretches of eight bytes one is Chinese, and it moves with the round. Each of
      // its four bytes can begin a pair or end one, so they may follow in any order.
      stored[at] = chinese ? "\xB5\xA5\xCE\xBB"[random() % 4] : kBytes[random() % kBytes.size()];
    }
    // Even rounds try the stored bytes as a code, odd ones as an ordinary text; the other field
    // stays blank.
    const bool code = round % 2 == 0;
    RecordBuffers records;
    records.emplace_back(texts).set_stored(texts.field(code ? "code" : "text"), stored);
    const std::optional<std::string> expected = line_text_slowly(stored, code);
    const std::string error = error_of([&] {
      write_delimited(folder, "f.txt", records_of(records), texts.fields(), Durability::kWorkFile,
                      "code");
    });
    // Checks both directions: the writer must refuse what the slow account refuses, and nothing
    // else.
    ASSERT_EQ(error == "no error", expected.has_value())
        << testing::PrintToString(stored) << " " << code << " " << error;
    if (!expected) {
      // When the text is refused the code is blank, and the message gives the record's number.
      EXPECT_THAT(error, HasSubstr(code ? "的字段code" : "第1条记录的字段text"));
      continue;
    }
    DelimitedReader reader(folder, "f.txt");
    ASSERT_TRUE(reader.next_line());
    // Compares the value as it stands in the line, before any record field could shorten or pad
    // it.
    EXPECT_EQ(reader.value(code ? 0 : 1).bytes(), *expected) << testing::PrintToString(stored);
  }
}

TEST_F(DelimitedText, ABadNumberIsAnErrorWithFileLineAndPosition) {
  EXPECT_THAT(error_of([&] { read("a,1\n\nb,x"); }), HasSubstr("f.txt第3行第2项"));
  // Four digits do not fit the field of three, and are refused rather than cut.
  EXPECT_THAT(error_of([&] { read("a,1000"); }), HasSubstr("f.txt第1行第2项"));
}

}  // namespace
}  // namespace vemo
