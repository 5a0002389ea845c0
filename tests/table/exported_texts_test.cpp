#include "table/exported_texts.h"

#include <random>

#include "support/office.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

/// Texts side by side, of widths that put their ends inside and at the edges of words, and a
/// number between them.
const Schema kLayout{
    "t.dbf",
    {{"code", 'C', 9}, {"name", 'C', 7}, {"addr", 'C', 16}, {"count", 'N', 3}, {"tail", 'C', 3}}};

TEST(ExportedTexts, ARecordIsRefusedExactlyWhereOneOfItsTextsTakenAloneIs) {
  // A reader refuses a text with a NUL or a byte that begins no character; the first byte of a
  // pair at the very end only in a code. A pair must not be completed by the next text.
  constexpr std::string_view kBytes("a 1\x00\x80\x81\xB5\xA5\x40\xFE\xFF", 11);
  const ExportedTexts texts(kLayout.fields(), "code");
  std::mt19937 random(28);
  for (int round = 0; round < 20000; ++round) {
    RecordBuffer record(kLayout);
    bool refused = false;
    for (const Field& field : kLayout.fields()) {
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
    EXPECT_EQ(error_of([&] { texts.check_table_record(record.view(), 1); }) != "no error", refused)
        << testing::PrintToString(std::string(record.view().bytes()));
  }
}

TEST(ExportedTexts, AFigureGoesOutExactlyWhereAMergeTakesItBack) {
  // Figures of every kind that a block of sixteen bytes can reach and of some that none does,
  // side by side and between texts, with the bytes that figures are made of and some that they
  // are not.
  const Schema layout{"t.dbf",
                      {{"code", 'C', 3},
                       {"a", 'N', 10},
                       {"b", 'N', 3},
                       {"c", 'N', 14, 2},
                       {"d", 'N', 1},
                       {"e", 'N', 17},
                       {"f", 'N', 5, 3},
                       {"note", 'C', 2},
                       {"g", 'F', 8, 1},
                       {"h", 'N', 16}}};
  constexpr std::string_view kBytes = "   0123456789.-*Ee+\x1A\xB5";
  const ExportedTexts texts(layout.fields(), "code");
  const FieldCopier merge = FieldCopier::for_incoming(layout, layout, {});
  std::mt19937 random(5);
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
  }
}

}  // namespace
}  // namespace vemo
