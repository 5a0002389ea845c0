#include "common/installation.h"

#include <set>

#include "common/table_definition.h"
#include "support/office.h"

namespace vemo {
namespace {

using Installation = OfficeTest;

TEST_F(Installation, AddsWhatIsMissingAndTouchesNothingThatExists) {
  add("ld/vemo", {unit("A00000001")});
  std::filesystem::rename(lj.locate("ld/vemo.dbf"), lj.path() / "ld/VEMO.DBF");
  write_file(lj, "ld/sh.toml", "the office's own");
  lj.remove("ld/cwc.dbf");

  EXPECT_EQ(install(installation_sources(), lj), 1U);
  EXPECT_THAT(rows("ld/vemo", "b01"), ElementsAre("A00000001"));
  EXPECT_EQ(lj.read("ld/sh.toml")->bytes(), "the office's own");
  EXPECT_THAT(rows("ld/cwc", "cwyl"), IsEmpty());
}

TEST_F(Installation, HasTheWholeIndustryClassification) {
  const Lines classes = rows("ld/b07", "b07");
  const auto prefixes = [&](std::size_t size) {
    std::set<std::string> distinct;
    for (const std::string& code : classes) distinct.insert(code.substr(0, size));
    return Lines(distinct.begin(), distinct.end());
  };
  EXPECT_EQ(prefixes(4).size(), 1094U);
  EXPECT_EQ(prefixes(3).size(), 432U);
  EXPECT_EQ(prefixes(2).size(), 96U);
  EXPECT_EQ(prefixes(3), rows("ld/b073", "b073"));
  EXPECT_EQ(prefixes(2), rows("ld/b072", "b072"));
}

TEST(TableDefinition, AMistakeIsAnErrorThatNamesTheFile) {
  const TemporaryFolder sources;
  for (const char* text :
       {"", "fields = ['a X 3']", "fields = ['a N 3.3']", "like = 't'",
        "fields = ['a C 3']\nrows = [['统计']]", "fields = ['a C 3']\nrows = [['1', '2']]"}) {
    write_file(sources, "t.dbf.toml", text, Durability::kWorkFile);
    EXPECT_THAT(error_of([&] { read_table_definition(sources, "t"); }), HasSubstr("t.dbf.toml"))
        << text;
  }
}

}  // namespace
}  // namespace vemo
