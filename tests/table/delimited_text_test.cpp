#include "table/delimited_text.h"

#include "support/office.h"

namespace vemo {
namespace {

class DelimitedText : public ::testing::Test {
 protected:
  Lines read(std::string_view text) {
    Lines lines;
    RecordBuffer record(schema);
    for (DelimitedReader reader("f.txt", text); reader.next_line();) {
      reader.store(schema.fields(), record);
      lines.push_back(record.view().display(name) + "|" + record.view().display(count));
    }
    return lines;
  }

  const Schema schema{"t.dbf", {{"name", 'C', 12}, {"count", 'N', 3}}};
  const Field name = schema.field("name");
  const Field count = schema.field("count");
};

TEST_F(DelimitedText, CommasQuotesAndLineBreaksInAValueShiftNothing) {
  RecordBuffers records;
  for (const char* value : {" a,\"b\",", "\"", "c\r\nd\ne", ""}) {
    records.emplace_back(schema).set(name, to_gbk(value));
    records.back().set(count, -5);
  }
  const TemporaryFolder folder;
  write_delimited(folder, "f.txt", records_of(records), schema.fields(), Durability::kFlushed);
  const std::string text(folder.read("f.txt")->bytes());

  EXPECT_EQ(text, "\" a,\"\"b\"\",\",-5\r\n\"\"\"\",-5\r\n\"c d e\",-5\r\n\"\",-5\r\n");
  EXPECT_THAT(read(text), ElementsAre(" a,\"b\",|-5", "\"|-5", "c d e|-5", "|-5"));
}

TEST_F(DelimitedText, ReadsWhatOtherWritersMayWrite) {
  EXPECT_THAT(read("a,1,surplus\n\r\n  \n\"b\" , \"2\"\r\nc\n,\n\"5\" disk\",3\r\n\x1A"),
              ElementsAre("a|1", "b|2", "c|0", "|0", "5\" disk|3"));
}

TEST_F(DelimitedText, TakesTabsStrayCarriageReturnsAndOneEndMarkButNoOtherControlByte) {
  EXPECT_THAT(read("a\tb,1\r\nc\rd,2\r\n\x1A\r\n"), ElementsAre("a\tb|1", "c\rd|2"));
  EXPECT_THAT(read("plain ASCII,3"), ElementsAre("plain ASCII|3"));
  // GBK that is UTF-8 as bytes too: 谢伟, 郑伟, 钱; and 东湖€.
  EXPECT_THAT(read("\xD0\xBB\xCE\xB0,1\n\xD6\xA3\xCE\xB0,2\n\xC7\xAE,3\n\xB6\xAB\xBA\xFE\x80,4"),
              ElementsAre("谢伟|1", "郑伟|2", "钱|3", "东湖€|4"));
  const std::pair<std::string, std::string> refused[] = {
      {"a,1\r\n\x1A\x1A", "f.txt不是文本文件：第2行第1个字节是0x1a"},
      {"a,1\x1A\nb,2", "f.txt不是文本文件：第1行第4个字节是0x1a"},
      {"a\x7F,1", "f.txt不是文本文件：第1行第2个字节是0x7f"},
      {"abcdefgh,\x0C", "f.txt不是文本文件：第1行第10个字节是0x0c"},
      {"\xB6\xAB\xFF,1", "f.txt不是GBK编码的文本：第1行第3个字节起不是GBK字符"},
      {"a,1\n\"\xB6", "f.txt不是GBK编码的文本：第2行第2个字节起不是GBK字符"},
      {"\"a,1", "f.txt第1行第1项的引号没有结束，文件可能不完整"},
      // Each line alone could be GBK; only the whole file shows it is not.
      {"\xE4\xB8\x9C\xE6\xB9\x96,1\n\xE5\x8E\x82\xE5\x8E\x82,2",
       "f.txt不是GBK编码的文本，而是UTF-8编码文本"},
      {"a,1\n\xE4\xB8\x9C,2", "f.txt不是GBK编码的文本，而是UTF-8编码文本"},
  };
  for (const auto& [text, message] : refused) EXPECT_EQ(error_of([&] { read(text); }), message);
}

TEST_F(DelimitedText, ABadNumberIsAnErrorWithFileLineAndPosition) {
  EXPECT_THAT(error_of([&] { read("a,1\n\nb,x"); }), HasSubstr("f.txt第3行第2项"));
  EXPECT_THAT(error_of([&] { read("a,1000"); }), HasSubstr("f.txt第1行第2项"));
}

}  // namespace
}  // namespace vemo
