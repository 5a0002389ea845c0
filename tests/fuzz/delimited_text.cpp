// Any text is refused as a whole, or else each of its lines is stored as sound values or is an
// Error. A text that is taken is GBK text throughout, with no byte that text never holds.

#include "table/delimited_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "table/error.h"
#include "table/gbk.h"
#include "table/utf8.h"

namespace {

/// The same as vemo::first_non_gbk_byte(), one byte at a time.
std::size_t first_non_gbk_byte_slowly(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first <= 0x80) continue;
    if (first == 0xFF || at + 1 == text.size()) return at;
    const auto second = static_cast<unsigned char>(text[++at]);
    if (second < 0x40 || second == 0x7F || second == 0xFF) return at - 1;
  }
  return std::string_view::npos;
}

bool is_taken_as_gbk_text(std::string_view text) {
  const bool control = std::any_of(text.begin(), text.end(), [](char byte) {
    return (byte >= 0 && byte < ' ' && byte != '\t' && byte != '\r' && byte != '\n' &&
            byte != '\x1A') ||
           byte == '\x7F';
  });
  return !control && text.find('\0') == std::string_view::npos &&
         vemo::first_non_gbk_byte(text) == std::string_view::npos && !vemo::is_chinese_utf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vemo::Schema kSchema(
      "to.dbf", {{"a", 'C', 5}, {"b", 'N', 6}, {"c", 'N', 20, 4}, {"d", 'D', 8}, {"e", 'C', 1}});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (vemo::first_non_gbk_byte(text) != first_non_gbk_byte_slowly(text)) std::abort();
  // Some inputs are read as a layout of five values a line.
  const vemo::LineRules rules{.values = size % 2 == 0 ? 0U : kSchema.fields().size(),
                              .refuse_empty = size % 3 == 0};
  vemo::RecordBuffer record(kSchema);
  try {
    vemo::DelimitedReader reader("from.txt", text, rules);
    while (reader.next_line()) {
      if (rules.values != 0 && reader.value_count() != rules.values) std::abort();
      try {
        reader.store(kSchema.fields(), record);
      } catch (const vemo::Error&) {
      }
      // Outside the inner try: what was stored must be readable.
      for (const vemo::Field& field : kSchema.fields()) record.view().display(field);
    }
  } catch (const vemo::Error&) {
    return 0;
  }
  if (!is_taken_as_gbk_text(text)) std::abort();
  return 0;
}
