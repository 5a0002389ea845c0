#include "table/exported_texts.h"

#include <random>

#include "support/office.h"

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

}  // namespace
}  // namespace vemo
