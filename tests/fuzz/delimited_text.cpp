// Any text is refused as a whole, or else each of its lines is stored as sound values or is an
// Error. A text that is taken is GBK text throughout, with no byte that text never holds. What
// is GBK is what the C library's converter says, but for the pairs that code page 936 maps to
// the private-use area, which GBK writers write too.

#include "table/delimited_text.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/error.h"
#include "files/utf8.h"
#include "table/gbk.h"

namespace {

/// Pairs that GBK leaves without a character and the C library's converter refuses, but that code
/// page 936 maps to the private-use area, as GBK writers do: the three user-defined areas (the
/// third lies in the symbol rows), the empty cells of the symbol rows A1 to A9, D7FA to D7FE and
/// FE50 to FEA0.
bool is_private_use(unsigned char first, unsigned char second) {
  const bool trail = second >= 0x40 && second <= 0xFE && second != 0x7F;
  return trail &&
         ((first >= 0xAA && first <= 0xAF && second >= 0xA1) ||
          (first >= 0xF8 && first <= 0xFE && second >= 0xA1) || (first >= 0xA1 && first <= 0xA9) ||
          (first == 0xD7 && second >= 0xFA) || (first == 0xFE && second >= 0x50 && second <= 0xA0));
}

/// Where the C library's GBK converter first stops, but for the private-use pairs: the oracle for
/// vemo::first_non_gbk_byte(), which shares no code with it.
std::size_t first_byte_iconv_refuses(std::string_view text) {
  static const iconv_t converter = iconv_open("UTF-8", "GBK");
  if (reinterpret_cast<std::intptr_t>(converter) == -1) std::abort();
  std::string output(text.size() * 4 + 4, '\0');
  std::size_t at = 0;
  while (at < text.size()) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data() + at);
    std::size_t left = text.size() - at;
    char* out = output.data();
    std::size_t room = output.size();
    iconv(converter, &in, &left, &out, &room);
    at = text.size() - left;
    if (left == 0) break;
    const auto first = static_cast<unsigned char>(text[at]);
    if (left < 2 || !is_private_use(first, static_cast<unsigned char>(text[at + 1]))) return at;
    at += 2;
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
  if (vemo::first_non_gbk_byte(text) != first_byte_iconv_refuses(text)) std::abort();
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
