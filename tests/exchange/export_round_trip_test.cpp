// Every export writes what its own import takes back, or refuses the unit that it cannot write
// before a byte reaches the medium, naming the unit and the field. A text inherited from an older
// program can hold any byte; these are the kinds that the readers refuse or that a line of text
// cannot hold.

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "history/commands.h"
#include "quarterly/commands.h"
#include "quarterly/tables.h"
#include "support/every_text.h"
#include "support/medium.h"
#include "table/delimited_text.h"
#include "table/table_editor.h"

namespace vemo {
namespace {

/// Where the units of an export are and which of their fields the cases fill.
struct Units {
  std::string_view table;
  std::string code;
  std::string text;
  std::string figure;
  /// A record whose code is `code`, with nothing in its texts.
  Values (*make)(const std::string& code);
};

/// A form without a figure is none, and its import leaves it out.
Values i202_form(const std::string& a1) {
  return {{"a1", a1}, {"a2", "1"}, {"a5", "99"}, {"d1", "1"}};
}
Values annual_unit(const std::string& b01) { return unit(b01); }

const Units kAnnual{kAnnualUnits, "b01", "b02", "w01", annual_unit};
const Units kPeriodic{kPeriodicUnits, "b01", "b02", "w01", annual_unit};
const Units kI202{kI202Data, "a1", "a", "d1", i202_form};

class ExportRoundTrip;

/// An export and what takes its file back.
struct Exchange {
  const char* name;
  const Units* units;
  std::vector<void (*)(Context&)> exports;
  /// Of the item list of the I202 forms.
  std::size_t kind = 0;
  /// Through a text file rather than a table.
  bool text = false;
  /// Takes the file back into the office; returns the lines "code|text" that came back.
  std::function<Lines(ExportRoundTrip&)> back;
};

/// The code of the unit that holds the case, among units that are clean. Each code begins with the
/// a2 of the I202 forms, from which their import makes it anew.
constexpr std::string_view kOdd = "1X";

/// What a case expects of an export.
struct Expected {
  /// Nothing is written, and the refusal says this of the unit's field. Of a code it leaves out
  /// the place of the byte, which the I202 data file counts without the code's first character.
  std::string refusal;
  /// Otherwise the text that comes back.
  std::string back;
};

/// Which field of the odd unit a case fills.
enum class Filled : std::uint8_t { kText, kCode, kFigure };

struct ByteCase {
  const char* name;
  Filled filled;
  /// A figure's stand at the right of its field.
  std::string bytes;
  Expected through_table;
  /// Nothing where a case is one of the tables alone.
  std::optional<Expected> through_text;
};

Expected refused(std::string what) { return {.refusal = std::move(what)}; }
Expected back_as(std::string bytes) { return {.back = std::move(bytes)}; }

const std::string kLoneB5 = "不是GBK编码的文本：第3个字节B5不成字";
const std::string kFF = "不是GBK编码的文本：第5个字节FF不成字";
const std::string kNul = "的文本中有空字节（00）";
const std::string kNoFigure = "”不是数字";

const ByteCase kCases[] = {
    {"LeadByteBeforeABlank", Filled::kText, "\xB5\xA5\xB5 \xCE\xBB", refused(kLoneB5),
     refused(kLoneB5)},
    {"LeadByteBeforeADigit", Filled::kText,
     "\xB5\xA5\xB5"
     "1",
     refused(kLoneB5), refused(kLoneB5)},
    {"LeadByteBeforeAQuote", Filled::kText, "\xB5\xA5\xB5\"", refused(kLoneB5), refused(kLoneB5)},
    {"LeadByteBeforeAComma", Filled::kText, "\xB5\xA5\xB5,", refused(kLoneB5), refused(kLoneB5)},
    {"LeadByteBeforeATab", Filled::kText, "\xB5\xA5\xB5\t", refused(kLoneB5), refused(kLoneB5)},
    {"LeadByteBeforeACarriageReturn", Filled::kText, "\xB5\xA5\xB5\r", refused(kLoneB5),
     refused(kLoneB5)},
    {"LeadByteBeforeDel", Filled::kText, "\xB5\xA5\xB5\x7F", refused(kLoneB5), refused(kLoneB5)},
    {"FFInAText", Filled::kText, "ab\xB5\xA5\xFF", refused(kFF), refused(kFF)},
    {"FFInACode", Filled::kCode, "1\xFF", refused("字节FF不成字"), refused("字节FF不成字")},
    {"NulInAText", Filled::kText, std::string("A\0B", 3), refused(kNul), refused(kNul)},
    {"ControlBytesInAText", Filled::kText,
     "A\x1A"
     "B\x01"
     "C\x7F"
     "D",
     back_as("A\x1A"
             "B\x01"
             "C\x7F"
             "D"),
     back_as("A B C D")},
    {"LineBreaksInAText", Filled::kText, "A\r\nB\rC\nD", back_as("A\r\nB\rC\nD"),
     back_as("A B C D")},
    {"CarriageReturnInACode", Filled::kCode, "1\r1", back_as("1\r1"),
     refused("字节是控制字符0D，写成文本后会变成别的代码")},
    // The readers drop the byte, which a code cannot lose.
    {"LeadByteAtTheEndOfACode", Filled::kCode, "1X\xB5", refused("字节B5不成字"),
     refused("字节B5不成字")},
    {"LeadByteAtTheEndOfAText", Filled::kText, "\xB5\xA5\xB5", back_as("\xB5\xA5"),
     back_as("\xB5\xA5")},
    // A figure that the merges would refuse goes out of no backup.
    {"ControlByteInAFigure", Filled::kFigure, "12\x1A", refused(kNoFigure), std::nullopt},
    {"ChineseInAFigure", Filled::kFigure, "\xB5\xB5", refused(kNoFigure), std::nullopt},
    {"LettersInAFigure", Filled::kFigure, "abc", refused(kNoFigure), std::nullopt},
    {"FullWidthDigitInAFigure", Filled::kFigure, "1\xA3\xB1", refused(kNoFigure), std::nullopt},
    {"AFigureWrittenHere", Filled::kFigure, "12", back_as("12"), std::nullopt},
};

/// The good units' texts, which come back byte for byte whatever the odd one holds.
std::vector<std::string> good_texts() {
  std::vector<std::string> texts(std::begin(kEveryKindOfText), std::end(kEveryKindOfText));
  texts.emplace_back("a\tb,\"c\"");
  texts.emplace_back("");
  return texts;
}

class ExportRoundTrip : public TransferTest,
                        public ::testing::WithParamInterface<std::tuple<Exchange, ByteCase>> {
 public:
  /// "code|text" of each record of `table`, in code order, as stored, without trailing blanks.
  Lines codes_and_texts(std::string_view table) const {
    const Units& units = *std::get<0>(GetParam()).units;
    const Table contents(lj, table);
    Lines lines;
    for (const Record record : contents.records()) {
      lines.push_back(std::string(record.text(contents.field(units.code)).bytes()) + "|" +
                      std::string(record.text(contents.field(units.text)).bytes()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  /// The figure that the cases fill of the unit `code`, as it reads.
  std::string figure_of(std::string_view code) const {
    const Units& units = *std::get<0>(GetParam()).units;
    const Table contents(lj, units.table);
    for (const Record record : contents.records()) {
      if (record.text(contents.field(units.code)) == GbkView::of_bytes(code)) {
        return record.display(contents.field(units.figure));
      }
    }
    return "no such unit";
  }

  /// Runs `import` into an emptied `table`.
  Lines imported(void (*import)(Context&), std::string_view table) {
    fill(table, {});
    run(import, std::get<0>(GetParam()).kind);
    return codes_and_texts(table);
  }

  /// The values of ld101.txt, which the office above reads, as a reader here takes them.
  Lines unit_list() const {
    Lines lines;
    for (DelimitedReader reader(medium, "ld101.txt", {.code_field = "b01"}); reader.next_line();) {
      lines.push_back(std::string(reader.value(0).trimmed_right().bytes()) + "|" +
                      std::string(reader.value(3).trimmed_right().bytes()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

/// The I202 forms go out without the first character of their code, which comes back from a2.
const Exchange kExchanges[] = {
    {"xq21",
     &kAnnual,
     {xq21},
     0,
     false,
     [](ExportRoundTrip& test) { return test.imported(xq22, kAnnualUnits); }},
    {"xq21b",
     &kAnnual,
     {xq21b},
     0,
     false,
     [](ExportRoundTrip& test) { return test.imported(ls11, "ld/vemo15b"); }},
    {"xq21d",
     &kPeriodic,
     {xq21d},
     0,
     false,
     [](ExportRoundTrip& test) { return test.imported(xq22d, kPeriodicUnits); }},
    {"bfdb",
     &kI202,
     {bfdb},
     0,
     false,
     [](ExportRoundTrip& test) { return test.imported(hbdb, kI202Data); }},
    {"zhdb_n2",
     &kAnnual,
     {zhdb_n2, zhdb_n3},
     0,
     true,
     [](ExportRoundTrip& test) { return test.imported(zhdb_n1, kAnnualUnits); }},
    {"zhdb_d2",
     &kPeriodic,
     {zhdb_d2, zhdb_d3},
     0,
     true,
     [](ExportRoundTrip& test) { return test.imported(zhdb_d1, kPeriodicUnits); }},
    {"zhdb_n", &kAnnual, {zhdb_n}, 0, true, [](ExportRoundTrip& test) { return test.unit_list(); }},
    {"zhdb_d2old",
     &kI202,
     {zhdb_d2old},
     0,
     true,
     [](ExportRoundTrip& test) { return test.imported(zhdb_d1old, kI202Data); }},
};

TEST_P(ExportRoundTrip, WritesWhatComesBackOrRefusesTheUnitAndWritesNothing) {
  const auto& [exchange, byte_case] = GetParam();
  const Units& units = *exchange.units;
  const std::optional<Expected>& expected =
      exchange.text ? byte_case.through_text : std::optional(byte_case.through_table);
  if (!expected) GTEST_SKIP() << "a case of the tables alone";
  const std::vector<std::string> texts = good_texts();
  std::vector<Values> records;
  for (std::size_t at = 0; at < texts.size(); ++at) {
    records.push_back(units.make(fmt::format("1{}", static_cast<char>('A' + at))));
  }
  records.push_back(units.make(std::string(kOdd)));
  fill(units.table, records);
  const bool in_code = byte_case.filled == Filled::kCode;
  const std::string& filled = in_code                               ? units.code
                              : byte_case.filled == Filled::kFigure ? units.figure
                                                                    : units.text;
  {
    TableEditor editor(lj, units.table);
    const Field code = editor.table().field(units.code);
    const Field text = editor.table().field(units.text);
    const Field odd_field = editor.table().field(filled);
    for (std::size_t at = 0; at < texts.size(); ++at) {
      editor.set(at + 1, text, GbkView::of_bytes(texts[at]));
    }
    std::string odd = byte_case.bytes;
    odd.insert(0, byte_case.filled == Filled::kFigure ? odd_field.width - odd.size() : 0, ' ');
    editor.change(texts.size() + 1, [&](RecordBuffer& record) {
      record.clear(text);
      record.set_stored(odd_field, padded(GbkView::of_bytes(odd), odd_field.width).view().bytes());
    });
  }
  Lines good = codes_and_texts(units.table);
  std::erase_if(good, [&](const std::string& line) {
    return line.starts_with(in_code ? byte_case.bytes : std::string(kOdd) + "|");
  });

  for (void (*const write)(Context&) : exchange.exports) run(write, exchange.kind);
  if (!expected->refusal.empty()) {
    // The I202 data file names the form by its code without the first character.
    const bool outside_code = exchange.text && units.table == kI202Data;
    const std::string unit = "单位" + std::string(kOdd.substr(outside_code ? 1 : 0)) + "的字段";
    for (const std::string& message : ui.messages) {
      if (in_code) {
        EXPECT_THAT(message, HasSubstr("的字段" + units.code));
      } else {
        EXPECT_THAT(message, HasSubstr(unit + filled));
        EXPECT_THAT(message, HasSubstr(expected->refusal));
      }
      EXPECT_THAT(message, HasSubstr(expected->refusal + "，不能导出，请改正后再导出"));
    }
    EXPECT_EQ(ui.messages.size(), exchange.exports.size());
    EXPECT_THAT(medium.files().list(medium.path()), IsEmpty());
    return;
  }
  Lines back = exchange.back(*this);
  ASSERT_THAT(ui.messages.back(), HasSubstr("成功")) << ui.messages.back();
  std::string odd = in_code ? expected->back + "|" : std::string(kOdd) + "|" + expected->back;
  if (byte_case.filled == Filled::kFigure) {
    EXPECT_EQ(figure_of(kOdd), expected->back);
    odd = std::string(kOdd) + "|";
  }
  EXPECT_THAT(back, Contains(odd));
  std::erase(back, odd);
  EXPECT_EQ(back, good);
}

INSTANTIATE_TEST_SUITE_P(EveryExportAndByte, ExportRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kExchanges),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& tested) {
                           return fmt::format("{}_{}", std::get<0>(tested.param).name,
                                              std::get<1>(tested.param).name);
                         });

}  // namespace
}  // namespace vemo
