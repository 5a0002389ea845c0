/*
 * Splits, checks, measures and cleans up text byte by byte, without any shared state. Only
 * is_utf8() judges whether bytes are well formed; characters_of() and columns_of() merely tell
 * continuation bytes from the rest and accept anything. The count of Chinese characters therefore
 * validates first and splits and decodes afterwards. escaped_for_display() validates one character
 * at a time, so that a bad byte costs only itself.
 */
#include "files/utf8.h"

#include <algorithm>
#include <iterator>

namespace vemo {
namespace {

// Continuation bytes have the top bits 10: 0xB8 passes, while 0xE4, which begins a character, does
// not.
bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

/// The code point of one well-formed UTF-8 character.
char32_t code_point_of(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return first;
  // The shift leaves just the payload bits of the first byte: for three bytes the mask is 0x0F, so
  // 0xE4 gives 4. With 0xB8 and 0xAD the loop then makes 0x138 and 0x4E2D.
  char32_t point = first & (0x7FU >> character.size());
  for (const char byte : character.substr(1)) {
    point = point << 6U | (static_cast<unsigned char>(byte) & 0x3FU);
  }
  return point;
}

/// Ideographs of the basic plane (extension A, the unified block, the compatibility block), CJK
/// symbols and punctuation, and the half- and full-width forms. The ideographs of the further
/// planes are left out: pairs of common GBK characters would decode to them.
bool is_chinese(char32_t point) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  constexpr Range kChinese[] = {
      {0x3000, 0x303F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}};
  return std::any_of(std::begin(kChinese), std::end(kChinese),
                     [&](Range range) { return point >= range.first && point <= range.last; });
}

}  // namespace

// Every piece has at least one byte, so the loop ends on malformed input too, and the pieces
// joined give `text` again. The views are valid only as long as the bytes behind `text`.
std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> characters;
  while (!text.empty()) {
    std::size_t size = 1;
    while (size < text.size() && continues_character(text[size])) ++size;
    characters.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return characters;
}

bool is_utf8(std::string_view bytes) {
  const auto byte_at = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned char first = byte_at(at);
    if (first < 0x80) {
      ++at;
      continue;
    }
    // The range of the second byte narrows where a shorter form or a surrogate would result.
    std::size_t size = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (first >= 0xC2 && first <= 0xDF) {
      size = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
      size = 3;
      if (first == 0xE0) low = 0xA0;
      if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
      size = 4;
      if (first == 0xF0) low = 0x90;
      // Anything higher would lie beyond U+10FFFF, the last code point.
      if (first == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length is tested first, which keeps the look at the second byte within `bytes`.
    if (at + size > bytes.size() || byte_at(at + 1) < low || byte_at(at + 1) > high) return false;
    for (std::size_t next = 2; next < size; ++next) {
      if (!continues_character(bytes[at + next])) return false;
    }
    at += size;
  }
  return true;
}

// Plain ASCII and empty input give 0, which is not the same as nothing: one é among Chinese
// characters gives nothing.
std::optional<std::size_t> chinese_utf8_characters(std::string_view bytes) {
  if (!is_utf8(bytes)) return std::nullopt;
  std::size_t count = 0;
  for (const std::string_view character : characters_of(bytes)) {
    if (character.size() == 1) continue;
    if (!is_chinese(code_point_of(character))) return std::nullopt;
    ++count;
  }
  return count;
}

bool is_chinese_utf8(std::string_view bytes) {
  return chinese_utf8_characters(bytes).value_or(0) >= kFewestChineseForUtf8;
}

std::string escaped_for_display(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHexDigits[byte >> 4U];
    shown += kHexDigits[byte & 0x0FU];
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      const bool control = (byte < ' ' && byte != '\n' && byte != '\t') || byte == 0x7F;
      control ? escape(byte) : shown.push_back(text[at]);
      ++at;
      continue;
    }
    // Only a guess from the first byte. A stray continuation byte gets 2 as well, and is_utf8()
    // then turns it down.
    const std::size_t size = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    const std::string_view character = text.substr(at, size);
    // U+0080 to U+009F are control characters too.
    const bool c1_control = byte == 0xC2 && static_cast<unsigned char>(character.back()) < 0xA0;
    // substr() clips at the end of the text, so a character cut off there is shorter than `size`
    // and gets escaped.
    if (character.size() == size && is_utf8(character) && !c1_control) {
      shown += character;
      at += size;
    } else {
      // One byte only, so that what follows gets its own chance: 0xE4 before "A" is shown as
      // "\xE4A".
      escape(byte);
      ++at;
    }
  }
  return shown;
}

int columns_of(std::string_view text) {
  int columns = 0;
  for (const char byte : text) {
    // Counts a character at its first byte: "a中" is 1 + 2 = 3 columns.
    if (!continues_character(byte)) columns += static_cast<unsigned char>(byte) < 0x80 ? 1 : 2;
  }
  return columns;
}

std::vector<std::string> wrapped(std::string_view text, int columns) {
  std::vector<std::string> lines(1);
  int used = 0;
  for (const std::string_view character : characters_of(text)) {
    // At 3 columns, "ab中" breaks before "中", as 2 + 2 exceeds 3. The test of `used` lets a
    // character wider than `columns` stand alone, without an empty line before it. A line feed in
    // the text does not start a new line.
    if (used > 0 && used + columns_of(character) > columns) {
      lines.emplace_back();
      used = 0;
    }
    lines.back() += character;
    used += columns_of(character);
  }
  return lines;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) {
    // Bytes of characters beyond ASCII fall outside this range, so UTF-8 text stays intact.
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return lower;
}

std::vector<std::string> words_of(std::string_view list) {
  constexpr std::string_view kBlanks = " \n";
  std::vector<std::string> words;
  for (std::size_t start = list.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    // The last word has no blank after it; the minimum turns npos into the end of the list, where
    // the next search finds nothing and ends the loop.
    const std::size_t end = std::min(list.find_first_of(kBlanks, start), list.size());
    words.emplace_back(list.substr(start, end - start));
    start = list.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace vemo
