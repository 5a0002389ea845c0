// What the program backs up it merges back whole: texts of every form that GBK writers write come
// back byte for byte through every backup and the command that reads it.

#include <fmt/format.h>

#include <map>

#include "exchange/table_readers.h"
#include "support/medium.h"
#include "table/table_editor.h"

namespace vemo {
namespace {

/// A backup and the command that reads it back.
struct RoundTrip {
  const char* name;
  void (*backup)(Context&);
  void (*merge)(Context&);
  std::string_view source;
  std::string_view target;
  std::string key;
  std::string text;
};

const RoundTrip kRoundTrips[] = {
    {"annual", xq21, xq22, kAnnualUnits, kAnnualUnits, "b01", "b02"},
    {"periodic", xq21d, xq22d, kPeriodicUnits, kPeriodicUnits, "b01", "b02"},
    {"history", xq21b, ls11, kAnnualUnits, "ld/vemo15b", "b01", "b02"},
    {"i202", bfdb, hbdb, kI202Data, kI202Data, "a1", "a"},
};

/// Texts in GBK that GBK writers write, among them some that also read as UTF-8.
std::vector<std::string> texts() {
  std::vector<std::string> all = {
      "\xB6\xAB\xBA\xFE\x80",  // 东湖 and the euro sign of code page 936
      "\xAA\xA1\xAF\xFE\xF8\xA1\xFE\xFE\xA1\x40\xA7\xA0",  // the user-defined areas
      "Works No. 12, Lake Road",                           // ASCII alone
      std::string(40, '\0'),  // filled below: a text as wide as the field
  };
  for (const char* name : {"谢伟", "郑伟", "钱", "钱机械厂"}) {
    all.emplace_back(to_gbk(name).view().bytes());
  }
  all[3].clear();
  for (int character = 0; character < 40; ++character) all[3] += "\xB5\xA5";
  return all;
}

/// The first byte of a character that an older program cut off at the end.
const std::string kCutCharacter = "\xB6\xAB\xBA";

class TableRoundTrip : public TransferTest, public ::testing::WithParamInterface<RoundTrip> {
 protected:
  /// The stored bytes of every field of each record, by key.
  std::map<std::string, std::map<std::string, std::string>> records(std::string_view name) const {
    const Table table(lj, name);
    std::map<std::string, std::map<std::string, std::string>> all;
    for (const Record record : table.records()) {
      auto& fields = all[std::string(record.text(table.field(GetParam().key)).bytes())];
      for (const Field& field : table.schema().fields()) {
        if (field.name != "bz1") fields[field.name] = std::string(record.stored(field));
      }
    }
    return all;
  }
};

TEST_P(TableRoundTrip, EveryFieldComesBackByteForByte) {
  const RoundTrip& trip = GetParam();
  const std::vector<std::string> all = texts();
  std::vector<Values> keys;
  for (std::size_t at = 0; at <= all.size(); ++at) {
    const std::string key = fmt::format("K{}", at);
    keys.push_back(trip.key == "a1" ? Values{{"a1", key}, {"a5", "01"}} : unit(key));
  }
  fill(trip.source, keys);
  TableEditor editor(lj, trip.source);
  const Field text = editor.table().field(trip.text);
  for (std::size_t at = 0; at < all.size(); ++at) {
    editor.set(at + 1, text, GbkView::of_bytes(all[at]));
  }
  editor.change(all.size() + 1, [&](RecordBuffer& record) {
    std::string stored = kCutCharacter;
    stored.resize(text.width, ' ');
    record.set_stored(text, stored);
  });
  auto expected = records(trip.source);

  run(trip.backup);
  if (trip.target == trip.source) fill(trip.target, {});
  ui.messages.clear();
  run(trip.merge);
  ASSERT_THAT(ui.messages, ElementsAre(HasSubstr("成功")));

  // Only the half of a character is dropped.
  std::string& cut = expected[fmt::format("K{}", all.size())][trip.text];
  cut = padded(GbkView::of_bytes(kCutCharacter.substr(0, 2)), text.width).view().bytes();
  auto merged = records(trip.target);
  ASSERT_EQ(merged.size(), all.size() + 1);
  for (const auto& [key, fields] : expected) ASSERT_TRUE(merged.contains(key)) << key;
  // Only the fields that both tables have, with the same bytes.
  for (auto& [key, fields] : merged) {
    const auto& theirs = expected[key];
    std::erase_if(fields, [&](const auto& field) { return !theirs.contains(field.first); });
  }
  for (auto& [key, fields] : expected) {
    const auto& ours = merged[key];
    std::erase_if(fields, [&](const auto& field) { return !ours.contains(field.first); });
  }
  EXPECT_EQ(merged, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryBackup, TableRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace vemo
