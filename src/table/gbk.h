#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "table/eight_bytes.h"

// Text is GBK inside tables (`Gbk`, `GbkView`) and UTF-8 everywhere else (`std::string`).

namespace vemo {

/// GBK text held elsewhere. Comparisons go byte by byte with the shorter side padded with blanks,
/// so trailing blanks never matter.
class GbkView {
 public:
  constexpr GbkView() = default;

  /// ASCII is the same in both encodings; any other literal does not compile.
  template <std::size_t N>
  consteval GbkView(const char (&ascii)[N]) : bytes_(ascii, N - 1) {
    for (const char byte : bytes_) {
      if (static_cast<unsigned char>(byte) > 0x7F) throw "use to_gbk() for Chinese text";
    }
  }

  static constexpr GbkView of_bytes(std::string_view bytes) {
    GbkView view;
    view.bytes_ = bytes;
    return view;
  }

  constexpr std::string_view bytes() const { return bytes_; }
  /// In bytes, which is also the width in screen columns.
  constexpr std::size_t size() const { return bytes_.size(); }
  bool blank() const { return trimmed_right().size() == 0; }

  /// Without trailing blanks, and without the NULs that some producers pad with.
  GbkView trimmed_right() const {
    std::size_t size = bytes_.size();
    while (size >= kWordSize) {
      const std::size_t padding = padding_at_end(word_at(bytes_.data() + size - kWordSize));
      size -= padding;
      if (padding < kWordSize) return of_bytes({bytes_.data(), size});
    }
    while (size > 0 && (bytes_[size - 1] == ' ' || bytes_[size - 1] == '\0')) --size;
    return of_bytes({bytes_.data(), size});
  }
  GbkView trimmed() const;
  /// The whole characters within the first `width` bytes.
  GbkView left(std::size_t width) const;
  /// The whole characters that begin at byte `offset` or later.
  GbkView from(std::size_t offset) const;
  /// Never finds `part` in the middle of a character.
  bool contains(GbkView part) const;

  /// A byte that is no GBK becomes U+FFFD.
  std::string utf8() const;

 private:
  std::string_view bytes_;
};

inline std::weak_ordering operator<=>(GbkView a, GbkView b) {
  const auto byte_at = [](GbkView text, std::size_t at) {
    return static_cast<unsigned char>(at < text.size() ? text.bytes()[at] : ' ');
  };
  for (std::size_t at = 0, end = std::max(a.size(), b.size()); at < end; ++at) {
    if (byte_at(a, at) != byte_at(b, at)) return byte_at(a, at) <=> byte_at(b, at);
  }
  return std::weak_ordering::equivalent;
}

inline bool operator==(GbkView a, GbkView b) { return std::is_eq(a <=> b); }

/// GBK text that owns its bytes.
class Gbk {
 public:
  Gbk() = default;
  explicit Gbk(GbkView text) : bytes_(text.bytes()) {}

  static Gbk of_bytes(std::string bytes) {
    Gbk text;
    text.bytes_ = std::move(bytes);
    return text;
  }

  GbkView view() const { return GbkView::of_bytes(bytes_); }
  operator GbkView() const { return view(); }

  Gbk& operator+=(GbkView more) {
    bytes_ += more.bytes();
    return *this;
  }

 private:
  std::string bytes_;
};

inline Gbk operator+(GbkView a, GbkView b) {
  Gbk joined(a);
  joined += b;
  return joined;
}

/// The length in bytes, 1 or 2, of the character that begins at `offset`.
inline std::size_t gbk_character_size(std::string_view bytes, std::size_t offset) {
  const auto first = static_cast<unsigned char>(bytes[offset]);
  const bool paired = first > 0x80 && first < 0xFF && offset + 1 < bytes.size() &&
                      static_cast<unsigned char>(bytes[offset + 1]) >= 0x40;
  return paired ? 2 : 1;
}

/// Whether each byte of `word` is from 81 to FE: four characters of two bytes, if the first begins
/// one.
constexpr bool holds_four_pairs(std::uint64_t word) {
  const std::uint64_t low_bits = word & eight(0x7F);
  // Neither 0 nor 7F below bit 7: adding or taking 1 leaves bit 7 clear.
  return (word & eight(0x80)) == eight(0x80) &&
         (((low_bits + eight(1)) | (low_bits - eight(1))) & eight(0x80)) == 0;
}
static_assert(holds_four_pairs(0xFEA1B0C4D2A1B6ABULL));
static_assert(holds_four_pairs(0x8181FEFE81FE8140ULL | eight(0x80)));
static_assert(!holds_four_pairs(0xB6ABB6ABB6ABB620ULL));
static_assert(!holds_four_pairs(0xB6ABB680B6ABB6ABULL));
static_assert(!holds_four_pairs(0xB6ABB6ABB6ABFFABULL));

/// Whether `byte` may follow the first byte of a pair: 40 to FE, but 7F.
constexpr bool is_second_of_pair(unsigned char byte) {
  return byte >= 0x40 && byte != 0x7F && byte != 0xFF;
}

/// The offset of the first byte of `bytes` that begins no GBK character as GBK writers write
/// it: FF, or the first byte of a pair whose second is missing or unfit. ASCII and 80 (the euro
/// sign of code page 936) are characters of one byte; pairs run from 81 to FE, then 40 to FE but
/// 7F, the user-defined areas included. npos if there is none.
std::size_t first_non_gbk_byte(std::string_view bytes);

/// What keeps a text that goes out of this program from coming back as it went.
enum class TextFault : std::uint8_t {
  kNone,
  /// A NUL before the text's padding, which no reader takes.
  kNul,
  /// A byte that begins no GBK character, which no reader takes.
  kNotGbk,
  /// A control byte in a code, which a line of text cannot hold and a blank would change.
  kControlInCode,
};

struct TextFaultAt {
  TextFault fault = TextFault::kNone;
  /// The offset of the byte in the text.
  std::size_t at = 0;
};

/// The first NUL of `text` or the first byte that begins no GBK character. The first byte of a pair
/// alone at the very end, which the readers drop, is none where `cut_end_allowed`.
TextFaultAt first_gbk_fault(std::string_view text, bool cut_end_allowed);

/// What the readers say of `fault` in `text`, after the place of the text, as in
/// "的文本中有空字节（00）" or "不是GBK编码的文本：第3个字节B5不成字".
std::string fault_description(TextFaultAt fault, std::string_view text);

/// `text` with blanks added up to `width`; a longer text stays whole.
Gbk padded(GbkView text, std::size_t width);
/// ASCII letters in upper case; the second byte of a Chinese character is left alone.
Gbk upper_case(GbkView text);

/// Nothing if GBK lacks one of the characters.
std::optional<Gbk> try_to_gbk(std::string_view utf8);
/// Throws if GBK lacks one of the characters.
Gbk to_gbk(std::string_view utf8);

}  // namespace vemo
