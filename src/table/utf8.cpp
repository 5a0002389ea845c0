/*
 * Splits, measures and wraps UTF-8 text, and handles names and word lists. Characters are told
 * apart only by their continuation bytes, without a check that the text is well-formed. wrapped()
 * relies on characters_of() never to cut a character and on columns_of() for its width.
 */
#include "table/utf8.h"

#include <algorithm>

namespace vemo {
namespace {

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

}  // namespace

std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> characters;
  while (!text.empty()) {
    // Starting at one takes even a stray continuation byte as a character, so the loop always
    // advances.
    std::size_t size = 1;
    while (size < text.size() && continues_character(text[size])) ++size;
    characters.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return characters;
}

int columns_of(std::string_view text) {
  int columns = 0;
  for (const char byte : text) {
    if (!continues_character(byte)) columns += static_cast<unsigned char>(byte) < 0x80 ? 1 : 2;
  }
  return columns;
}

std::vector<std::string> wrapped(std::string_view text, int columns) {
  std::vector<std::string> lines(1);
  int used = 0;
  for (const std::string_view character : characters_of(text)) {
    // In 5 columns, two wide characters use 4 and a third starts a new line. A character wider
    // than the whole line still gets placed, since an empty line accepts anything.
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
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return lower;
}

std::vector<std::string> words_of(std::string_view list) {
  constexpr std::string_view kBlanks = " \n";
  std::vector<std::string> words;
  for (std::size_t start = list.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    // The last word has no blank behind it; npos is then cut down to the size of the list.
    const std::size_t end = std::min(list.find_first_of(kBlanks, start), list.size());
    words.emplace_back(list.substr(start, end - start));
    start = list.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace vemo
