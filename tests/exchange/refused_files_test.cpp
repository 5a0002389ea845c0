// Every command that reads a delimited text, given files that it cannot read whole: each is refused
// with a message that names the file and what is wrong, and no table of the office changes.

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "files/pending_file.h"
#include "files/utf8.h"
#include "quarterly/commands.h"
#include "quarterly/tables.h"
#include "support/medium.h"

namespace vemo {
namespace {

/// `first`, then as many quoted empty values as make `count`, then `last`.
std::string line_of(const std::string& first, std::size_t count, const std::string& last) {
  const auto given = static_cast<std::size_t>(std::count(first.begin(), first.end(), ',')) + 2;
  std::string line = first;
  for (std::size_t value = given; value < count; ++value) line += ",\"\"";
  return line + "," + last + "\r\n";
}

std::string figures(int count) {
  std::string values;
  for (int figure = 1; figure <= count; ++figure) values += fmt::format(",{}", figure);
  return values;
}

const std::string kBasicData =
    line_of(R"("A","东湖机械厂")", 28, R"("98")") + line_of(R"("B","西山纸厂")", 28, R"("98")");
const std::string kI102 =
    line_of(R"("A","010000","007","东湖机械厂","","","","","","","","","","")" + figures(23), 42,
            R"("20170106")") +
    line_of(R"("B","010000","008","西山纸厂","","","","","","","","","","")" + figures(23), 42,
            R"("20170106")");
const std::string kI202 =
    line_of(R"("A","007","2","151","90","1310","东湖机械厂")" + figures(16), 30, R"("98")") +
    line_of(R"("B","008","2","151","90","1310","西山纸厂")" + figures(16), 30, R"("98")");
const std::string kDirectory = "\"01\",\"A\",\"东湖机械厂\"\r\n\"02\",\"B\",\"西山纸厂\"\r\n";
const std::string kI202Forms = R"("A23456789","东湖机械厂","3","9","08","99","","","","","")" +
                               figures(30) + R"(,"","","","","","")" + "\r\n" +
                               R"("B23456789","西山纸厂","3","9","08","99","","","","","")" +
                               figures(30) + R"(,"","","","","","")" + "\r\n";
const std::string kI202Summary = R"("201015","09")" + figures(30) + R"(,"钱","","","61","")" +
                                 "\r\n" + R"("101015","26")" + figures(30) +
                                 R"(,"孙","","","61","")" + "\r\n";
const std::string kQuery = "代码,登记号\r\n" +
                           std::string(R"("A","","1","110","10","0511","010000","东湖机械厂")") +
                           figures(30) + R"(,"钱","孙","李","61","20170401")" + "\r\n";

/// A command that reads some delimited texts into a table.
struct Reader {
  const char* name;
  void (*command)(Context&);
  std::size_t kind;
  std::string_view table;
  /// The files and their good texts, in the order in which the command reads them.
  std::vector<std::pair<std::string, std::string>> files;
  /// The values of each line, where its layout fixes them.
  std::vector<std::size_t> values;
  /// Takes an empty file as a file of no lines.
  bool takes_empty = false;
  /// The line of the first unit, and whether it begins with a unit code, the first value quoted
  /// that begins with A.
  std::size_t first_unit_line = 1;
  bool has_code = true;
};

const Reader kReaders[] = {
    {"annual",
     zhdb_n1,
     0,
     kAnnualUnits,
     {{"LD1011.txt", kBasicData}, {"I102.txt", kI102}},
     {28, 42}},
    {"periodic",
     zhdb_d1,
     0,
     kPeriodicUnits,
     {{"LD1011.txt", kBasicData}, {"I2021703.txt", kI202}},
     {28, 30}},
    {"directory", sanshang, 0, "ld/mlk", {{"MLK.txt", kDirectory}}, {}, true},
    {"i202_forms", zhdb_d1old, 0, kI202Data, {{"ld1s1703.txt", kI202Forms}}},
    {"i202_summary",
     zhdb_d1old,
     1,
     kI202Data,
     {{"ld1j1703.txt", kI202Summary}},
     {},
     false,
     1,
     false},
    {"i202_query", zhdb_d3old, 0, kI202Data, {{"vemo30d.txt", kQuery}}, {}, false, 2},
};

std::string gbk(std::string_view text) { return std::string(to_gbk(text).view().bytes()); }

std::string utf16(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const std::string_view character : characters_of(text)) {
    // Only characters of the basic plane occur here, so each is one unit of 16 bits.
    const auto first = static_cast<unsigned char>(character[0]);
    unsigned point = character.size() == 1 ? first : first & (0xFFU >> (character.size() + 1));
    for (const char next : character.substr(1)) {
      point = point << 6U | (static_cast<unsigned char>(next) & 0x3FU);
    }
    bytes += static_cast<char>(point & 0xFFU);
    bytes += static_cast<char>(point >> 8U);
  }
  return bytes;
}

/// Ends right after the first byte of the last Chinese character.
std::string cut_in_character(std::string_view text) {
  const std::string bytes = gbk(text);
  std::size_t last = 0;
  for (std::size_t at = 0; at < bytes.size(); at += gbk_character_size(bytes, at)) {
    if (gbk_character_size(bytes, at) == 2) last = at;
  }
  return bytes.substr(0, last + 1);
}

/// The first line with one empty value fewer (-1) or more (+1).
std::string shifted(std::string text, int by) {
  const std::size_t at = text.find(",\"\",");
  text.replace(at, 4, by < 0 ? "," : ",\"\",\"\",");
  return gbk(text);
}

/// `text` with `from` replaced by `to` where it first occurs.
std::string replaced_once(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return gbk(text);
}

/// Without its quotes and its last line end, and cut after the middle comma of its last line and
/// the digit that may follow: a file cut short inside a figure or after a comma.
std::string cut_after_a_value(const std::string& good) {
  std::string text = good;
  std::erase(text, '"');
  text.resize(text.size() - 2);
  const std::size_t start = text.rfind('\n') + 1;
  const auto commas =
      std::count(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), ',');
  std::size_t cut = start;
  for (auto comma = 0; comma < (commas + 1) / 2; ++comma) cut = text.find(',', cut) + 1;
  if (cut < text.size() && text[cut] >= '0' && text[cut] <= '9') ++cut;
  return gbk(text.substr(0, cut));
}

/// Which readers a spoiler is for.
enum class Applies {
  kToEveryReader,
  kWhereTheLayoutFixesTheValues,
  kWhereEmptyIsRefused,
  kWithACode
};

struct Spoiler {
  const char* name;
  /// The bytes of the spoiled file, from its good text and that of the other file of its reader.
  std::string (*spoil)(const std::string& good, const std::string& other);
  /// What the message says; {0} to {2} stand for the values that belong on a line less one, as
  /// they are, and plus one, {3} for those of the other file, {4} for the line of the first unit.
  const char* message;
  Applies applies = Applies::kToEveryReader;
};

const Spoiler kSpoilers[] = {
    {"not_text",
     [](const std::string& good, const std::string&) {
       return std::string("\x03\x7A\x0C\x1D\x02\0\0\0A1\0\0\x0D", 13) + gbk(good);
     },
     "不是文本文件：第1行第1个字节是0x03"},
    {"cut_in_a_line",
     [](const std::string& good, const std::string&) {
       // The closing quote and the line end are gone.
       const std::string bytes = gbk(good);
       return bytes.substr(0, bytes.size() - 3);
     },
     "第2行"},
    {"cut_in_a_character",
     [](const std::string& good, const std::string&) { return cut_in_character(good); },
     "不是GBK编码的文本"},
    {"utf8_with_mark",
     [](const std::string& good, const std::string&) { return "\xEF\xBB\xBF" + good; },
     "不是GBK编码的文本，而是带BOM标记的UTF-8编码文本"},
    {"utf8", [](const std::string& good, const std::string&) { return good; }, "不是GBK编码的文本"},
    {"utf16", [](const std::string& good, const std::string&) { return utf16(good); },
     "不是GBK编码的文本，而是UTF-16编码文本"},
    {"empty", [](const std::string&, const std::string&) { return std::string(); }, "中没有数据",
     Applies::kWhereEmptyIsRefused},
    {"cut_after_a_value",
     [](const std::string& good, const std::string&) { return cut_after_a_value(good); },
     "第2行只有"},
    {"line_break_in_quotes",
     [](const std::string& good, const std::string&) {
       return replaced_once(good, "\",\"", "\n\",\"");
     },
     "第{4}行第1项的引号中有换行，可能是Excel单元格内的换行"},
    {"text_after_quote",
     [](const std::string& good, const std::string&) {
       return replaced_once(good, "\",\"", "\"x,\"");
     },
     "第{4}行第1项的引号结束后还有其他文字"},
    {"long_code",
     [](const std::string& good, const std::string&) {
       return replaced_once(good, "\"A", "\"A00000000000000000");
     },
     "第{4}行的单位代码“A00000000000000000", Applies::kWithACode},
    {"semicolons",
     [](const std::string& good, const std::string&) {
       std::string text = good;
       std::replace(text.begin(), text.end(), ',', ';');
       return gbk(text);
     },
     "第1行有1项，应有{1}项", Applies::kWhereTheLayoutFixesTheValues},
    {"one_value_fewer",
     [](const std::string& good, const std::string&) { return shifted(good, -1); },
     "第1行有{0}项，应有{1}项", Applies::kWhereTheLayoutFixesTheValues},
    {"one_value_more", [](const std::string& good, const std::string&) { return shifted(good, 1); },
     "第1行有{2}项，应有{1}项", Applies::kWhereTheLayoutFixesTheValues},
    {"the_other_file", [](const std::string&, const std::string& other) { return gbk(other); },
     "第1行有{3}项，应有{1}项", Applies::kWhereTheLayoutFixesTheValues},
};

class OfficeWithTables : public TransferTest {
 protected:
  OfficeWithTables() {
    add(kAnnualUnits, {unit("A"), unit("C")});
    add(kPeriodicUnits, {unit("A"), unit("C")});
    add("ld/mlk", {{{"b01", "OLD"}}});
    add(kI202Data, {{{"a1", "3A23456789"}, {"a5", "99"}, {"d1", "1"}}});
  }

  std::string table_bytes(std::string_view table) const {
    return std::string(lj.read(table_file(table))->bytes());
  }

  void put_bytes(const std::string& file, const std::string& bytes) const {
    write_file(medium, file, bytes, Durability::kWorkFile);
  }
};

class RefusedFile : public OfficeWithTables,
                    public ::testing::WithParamInterface<std::tuple<Reader, Spoiler>> {};

TEST_P(RefusedFile, LeavesEveryTableAsItWas) {
  const auto& [reader, spoiler] = GetParam();
  for (std::size_t spoilt = 0; spoilt < reader.files.size(); ++spoilt) {
    for (std::size_t file = 0; file < reader.files.size(); ++file) {
      const auto& [name, good] = reader.files[file];
      const std::string& other = reader.files[(file + 1) % reader.files.size()].second;
      put_bytes(name, file == spoilt ? spoiler.spoil(good, other) : gbk(good));
    }
    const std::string before = table_bytes(reader.table);
    ui.messages.clear();
    run(reader.command, reader.kind);

    const std::size_t values = reader.values.empty() ? 0 : reader.values[spoilt];
    const std::size_t other_values = reader.values.empty() ? 0 : reader.values[1 - spoilt];
    const std::string message = fmt::format(fmt::runtime(spoiler.message), values - 1, values,
                                            values + 1, other_values, reader.first_unit_line);
    ASSERT_EQ(ui.messages.size(), 1U) << reader.files[spoilt].first;
    EXPECT_THAT(lower_case(ui.messages[0]),
                HasSubstr(lower_case(reader.files[spoilt].first + message)));
    EXPECT_EQ(table_bytes(reader.table), before) << reader.files[spoilt].first;
  }
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<Reader, Spoiler>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

bool applies(const Spoiler& spoiler, const Reader& reader) {
  switch (spoiler.applies) {
    case Applies::kToEveryReader:
      return true;
    case Applies::kWhereTheLayoutFixesTheValues:
      return !reader.values.empty();
    case Applies::kWhereEmptyIsRefused:
      return !reader.takes_empty;
    case Applies::kWithACode:
      return reader.has_code;
  }
  return false;
}

std::vector<std::tuple<Reader, Spoiler>> applicable_cases() {
  std::vector<std::tuple<Reader, Spoiler>> cases;
  for (const Reader& reader : kReaders) {
    for (const Spoiler& spoiler : kSpoilers) {
      if (applies(spoiler, reader)) cases.emplace_back(reader, spoiler);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RefusedFile, ::testing::ValuesIn(applicable_cases()),
                         case_name);

class GoodFile : public OfficeWithTables {};

class GoodFileWithLineEnds : public OfficeWithTables,
                             public ::testing::WithParamInterface<std::string_view> {};

/// `text` with `line_end` in place of each CR LF.
std::string with_line_ends(const std::string& text, std::string_view line_end) {
  std::string changed;
  for (std::size_t at = 0, end = 0; at < text.size(); at = end + 2) {
    end = std::min(text.find("\r\n", at), text.size());
    changed.append(text, at, end - at);
    if (end < text.size()) changed += line_end;
  }
  return changed;
}

TEST_P(GoodFileWithLineEnds, LoadsWithEveryReader) {
  for (const Reader& reader : kReaders) {
    for (const auto& [name, good] : reader.files) {
      put_bytes(name, gbk(with_line_ends(good, GetParam())));
    }
    ui.messages.clear();
    run(reader.command, reader.kind);
    EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("成功"))) << reader.name;
  }
  EXPECT_THAT(rows(kAnnualUnits, "b01 b02 w01 w52"),
              ElementsAre("C|单位C|0|0", "A|东湖机械厂|1|23", "B|西山纸厂|1|23"));
  EXPECT_THAT(rows(kPeriodicUnits, "b01 b02 w01 w68 axe"),
              ElementsAre("C|单位C|0|0|", "A|东湖机械厂|1|16|98", "B|西山纸厂|1|16|98"));
  EXPECT_THAT(rows("ld/mlk", "qx b01 b02 axe"),
              ElementsAre("01|A|东湖机械厂|98", "02|B|西山纸厂|98"));
}

std::string line_end_name(const ::testing::TestParamInfo<std::string_view>& line_end) {
  return line_end.param == "\r\n" ? "crlf" : line_end.param == "\n" ? "lf" : "cr";
}

INSTANTIATE_TEST_SUITE_P(CrLfLfOrCrAlone, GoodFileWithLineEnds,
                         ::testing::Values("\r\n", "\n", "\r"), line_end_name);

TEST_F(GoodFile, AnEmptyDirectoryEmptiesTheDirectory) {
  put_bytes("MLK.txt", "");
  run(sanshang);
  EXPECT_THAT(rows("ld/mlk", "b01"), ElementsAre());
  EXPECT_EQ(ui.said.back(), "共装入 0 条记录");
}

}  // namespace
}  // namespace vemo
