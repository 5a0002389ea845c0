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

TEST_F(DelimitedText, ABadNumberIsAnErrorWithFileLineAndPosition) {
  EXPECT_THAT(error_of([&] { read("a,1\n\nb,x"); }), HasSubstr("f.txt第3行第2项"));
  EXPECT_THAT(error_of([&] { read("a,1000"); }), HasSubstr("f.txt第1行第2项"));
}

}  // namespace
}  // namespace vemo
