#include "table/exported_texts.h"

#include <algorithm>
#include <array>
#include <random>

#include "support/office.h"
#include "support/random_text.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

/// Texts side by side, of widths that put their ends inside and at the edges of words, and a
/// number between them; and a record shorter than sixteen bytes.
const Schema kLayout{
    "t.dbf",
    {{"code", 'C', 9}, {"name", 'C', 7}, {"addr", 'C', 16}, {"count", 'N', 3}, {"tail", 'C', 3}}};
const Schema kNarrowLayout{"n.dbf", {{"code", 'C', 5}, {"count", 'N', 3}, {"tail", 'C', 4}}};

TEST(ExportedTexts, ARecordIsRefusedExactlyWhereOneOfItsTextsTakenAloneIs) {
  // A reader refuses a text with a NUL or a byte that begins no character; the first byte of a
  // pair at the very end only in a code. A pair must not be completed by the next text.
  constexpr std::string_view kBytes("a 1\x00\x7F\x80\x81\xB5\xA5\x40\xFE\xFF", 12);
  for (const Schema* layout : {&kLayout, &kNarrowLayout}) {
    const ExportedTexts texts(layout->fields(), "code");
    std::mt19937 random(28);
    for (int round = 0; round < 20000; ++round) {
      RecordBuffer record(*layout);
      bool refused = false;
      for (const Field& field : layout->fields()) {
        if (field.numeric()) continue;
        std::string stored(field.width, ' ');
        // Mostly pairs that would pass, so that a single odd byte decides.
        const std::size_t length = random() % (field.width + 1);
        for (std::size_t at = 0; at < length; ++at) {
          stored[at] =
              random() % 4 != 0 ? "\xB5\xA5\xCE\xBB"[at % 4] : kBytes[random() % kBytes.size()];
        }
        record.set_stored(field, stored);
        const std::string_view text = record.view().text(field).bytes();
        refused = refused || first_gbk_fault(text, field.name != "code").fault != TextFault::kNone;
      }
      EXPECT_EQ(error_of([&] { texts.check_table_record(record.view(), 1); }) != "no error",
                refused)
          << testing::PrintToString(std::string(record.view().bytes()));
    }
  }
}

TEST(ExportedTexts, AWideRecordIsToldPlainAtOnceOnlyWhereEachOfItsTextsIs) {
  // Texts across the edges of sixty-four bytes, and figures that fill such a stretch, so that the
  // look at the whole record has pairs that go on from one stretch to the next and stretches with
  // no text between.
  const Schema layout{"t.dbf",
                      {{"code", 'C', 60},
                       {"name", 'C', 10},
                       {"g1", 'N', 19},
                       {"g2", 'N', 19},
                       {"g3", 'N', 19},
                       {"g4", 'N', 19},
                       {"g5", 'N', 19},
                       {"g6", 'N', 19},
                       {"g7", 'N', 19},
                       {"addr", 'C', 7},
                       {"note", 'C', 50},
                       {"tail", 'C', 1}}};
  constexpr std::string_view kBytes("a 1\x00\x80\x81\xB5\xA5\x40\xFE\xFF", 11);
  constexpr std::array<std::string_view, 5> kCharacters = {"\xB5\xA5", "\xCE\xBB", "a", " ", "7"};
  const ExportedTexts texts(layout.fields(), "code");
  std::vector<TextRuns::Text> text_fields;
  std::vector<RecordChunks::Span> text_spans;
  for (std::size_t index = 0; index < layout.fields().size(); ++index) {
    const Field& field = layout.fields()[index];
    if (!field.numeric()) text_fields.push_back({field.offset, field.width, index});
    if (!field.numeric()) text_spans.push_back({field.offset, field.width});
  }
  const TextRuns runs(text_fields, layout.record_size());
  const RecordChunks chunks(text_spans, {});
  std::mt19937 random(41);
  int told_at_once = 0;
  for (int round = 0; round < 20000; ++round) {
    RecordBuffer record(layout);
    // Whole characters, of which a few rounds change one byte or two.
    const bool clean = round % 2 == 0;
    bool refused = false;
    for (const Field& field : layout.fields()) {
      if (field.numeric()) continue;
      std::string stored = whole_characters(kCharacters, field.width, random);
      for (std::size_t changes = clean ? 0 : random() % 3; changes > 0; --changes) {
        stored[random() % stored.size()] = kBytes[random() % kBytes.size()];
      }
      record.set_stored(field, stored);
      const std::string_view text = record.view().text(field).bytes();
      refused = refused || first_gbk_fault(text, field.name != "code").fault != TextFault::kNone;
    }
    const std::string_view bytes = record.view().bytes();
    const bool each_run_plain =
        std::all_of(runs.runs().begin(), runs.runs().end(),
                    [&](const auto& run) { return runs.plain(bytes, run); });
    const bool at_once = chunks.look(bytes).texts;
    told_at_once += at_once ? 1 : 0;
    EXPECT_TRUE(!at_once || each_run_plain) << testing::PrintToString(std::string(bytes));
    EXPECT_TRUE(at_once || !clean) << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(error_of([&] { texts.check_table_record(record.view(), 1); }) != "no error", refused)
        << testing::PrintToString(std::string(bytes));
  }
  EXPECT_GT(told_at_once, 10000);
}

TEST(ExportedTexts, AFigureGoesOutExactlyWhereAMergeTakesItBack) {
  // Figures of every kind that sixteen bytes at a time can reach and of some that they do not,
  // side by side and between texts, with the bytes that figures are made of and some that they
  // are not; figures across the edge of sixty-four bytes, at the end of a record whose length is
  // no multiple of sixteen, and in a record shorter than sixteen bytes.
  const std::vector<Schema> layouts{
      {"t.dbf",
       {{"code", 'C', 3},
        {"a", 'N', 10},
        {"b", 'N', 3},
        {"c", 'N', 14, 2},
        {"d", 'N', 1},
        {"e", 'N', 17},
        {"f", 'N', 5, 3},
        {"note", 'C', 2},
        {"g", 'F', 8, 1},
        {"h", 'N', 16}}},
      {"e.dbf",
       {{"code", 'C', 3}, {"pad", 'C', 55}, {"a", 'N', 12, 2}, {"b", 'N', 9}, {"c", 'N', 5, 1}}},
      {"n.dbf", {{"code", 'C', 3}, {"a", 'N', 6, 2}, {"b", 'N', 4}}}};
  constexpr std::string_view kBytes = "   0123456789.-*Ee+\x1A\xB5";
  // Records side by side, as a backup looks at a table's, a few at a time.
  constexpr int kSideBySide = 4;
  for (const Schema& layout : layouts) {
    const ExportedTexts texts(layout.fields(), "code");
    const FieldCopier merge = FieldCopier::for_incoming(layout, layout, {});
    std::mt19937 random(5);
    std::string side_by_side;
    bool any_refused = false;
    for (int round = 0; round < 40000; ++round) {
      RecordBuffer record(layout);
      record.set(layout.field("code"), "A");
      for (const Field& field : layout.fields()) {
        if (!field.numeric() || random() % 3 == 0) continue;
        // Mostly as written here, so that a single odd byte decides.
        std::string stored(record.view().stored(field));
        for (std::size_t changes = 1 + random() % 2; changes > 0; --changes) {
          stored[random() % stored.size()] = kBytes[random() % kBytes.size()];
        }
        record.set_stored(field, stored);
      }
      RecordBuffer merged(layout);
      const bool taken_back =
          error_of([&] { merge.copy(Record(record.view().bytes(), 1), merged); }) == "no error";
      const std::string refusal = error_of([&] { texts.check_table_record(record.view(), 1); });
      EXPECT_EQ(refusal == "no error", taken_back)
          << testing::PrintToString(std::string(record.view().bytes())) << refusal;
      if (!taken_back) {
        EXPECT_THAT(refusal, HasSubstr("单位A的字段"));
      }
      side_by_side += record.view().bytes();
      any_refused = any_refused || !taken_back;
      if (round % kSideBySide == kSideBySide - 1) {
        Records records;
        for (std::size_t at = 0; at < side_by_side.size(); at += layout.record_size()) {
          records.emplace_back(std::string_view(side_by_side).substr(at, layout.record_size()));
        }
        EXPECT_EQ(error_of([&] { texts.check_table_records(records); }) != "no error", any_refused)
            << testing::PrintToString(side_by_side);
        side_by_side.clear();
        any_refused = false;
      }
    }
  }
}

}  // namespace
}  // namespace vemo
