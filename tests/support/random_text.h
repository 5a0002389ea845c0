#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace vemo {

/// A text of `width` bytes: characters drawn from `characters` as long as the next one fits, then
/// blanks.
inline std::string whole_characters(std::span<const std::string_view> characters, std::size_t width,
                                    std::mt19937& random) {
  std::string text;
  while (true) {
    const std::string_view character = characters[random() % characters.size()];
    if (text.size() + character.size() > width) break;
    text += character;
  }
  text.resize(width, ' ');
  return text;
}

}  // namespace vemo
