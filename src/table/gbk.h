#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "table/eight_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// The bytes that may follow the first byte of a pair: 40 to FE, but 7F. A table, since the scan
/// below asks it of nearly every Chinese character that a word does not pass.
inline constexpr std::array<bool, 256> kSecondOfPair = [] {
  std::array<bool, 256> second{};
  for (std::size_t byte = 0x40; byte <= 0xFE; ++byte) second[byte] = byte != 0x7F;
  return second;
}();

constexpr bool is_second_of_pair(unsigned char byte) { return kSecondOfPair[byte]; }

/// ASCII that ends a scan of GBK text: none.
struct AnyAscii {
  /// Bit 7 of each byte of `word` that may be one that ends the scan; those are then looked at one
  /// by one, so a false alarm costs time only.
  static constexpr std::uint64_t alarms(std::uint64_t /*word*/) { return 0; }
  static constexpr bool ends(unsigned char /*byte*/) { return false; }
#if defined(__SSE2__)
  /// The same of sixteen bytes, each 0 or FF; the scan looks at blocks where it is given this.
  static __m128i alarms_in_block(__m128i /*block*/) { return _mm_setzero_si128(); }
#endif
};

/// ASCII that ends a scan of GBK text: the NUL.
struct AsciiButNul {
  static constexpr std::uint64_t alarms(std::uint64_t word) {
    // A 0, or a 1 above one (which borrows), has bit 7 here.
    return (word - eight(1)) & ~word & eight(0x80);
  }
  static constexpr bool ends(unsigned char byte) { return byte == 0; }
#if defined(__SSE2__)
  static __m128i alarms_in_block(__m128i block) {
    return _mm_cmpeq_epi8(block, _mm_setzero_si128());
  }
#endif
};

#if defined(__SSE2__)
constexpr std::size_t kBlockSize = sizeof(__m128i);

/// Whether a scan for `Ascii` can look at sixteen bytes at once.
template <typename Ascii>
concept ScannedInBlocks = requires(__m128i block) {
  Ascii::alarms_in_block(block);
};
#endif

/// The one scan of GBK text. From `at`, passes the characters of `data` up to `end` for as long as
/// each is whole: ASCII but what `Ascii` ends at, 80 (the euro sign of code page 936), and a pair
/// of a byte from 81 to FE and a second that may follow it, within one text. Where `edges` is not
/// null, it holds for each byte from `at` to `end` whether a text begins there or, at `end`, ends:
/// a pair never lies across one. Returns where it stopped: `end`, or the ASCII byte that ended it,
/// or a byte from 81 up that begins no character here.
///
/// Runs of ASCII are passed eight bytes at a time, and runs of Chinese characters four at a time
/// where a word holds them.
template <typename Ascii>
std::size_t plain_gbk_end(const char* data, std::size_t at, std::size_t end,
                          const std::uint8_t* edges = nullptr) {
  // The second bytes of four pairs in a word.
  constexpr std::uint64_t kSecondsOfFour = 0xFF00FF00FF00FF00ULL;
  const auto byte_at = [&](std::size_t offset) { return static_cast<unsigned char>(data[offset]); };
  while (at < end) {
#if defined(__SSE2__)
    // Most texts are mostly blanks and ASCII, which a block passes sixteen bytes at a time.
    if constexpr (ScannedInBlocks<Ascii>) {
      if (at + kBlockSize <= end) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto unusual = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(block, Ascii::alarms_in_block(block))));
        if (unusual == 0) {
          at += kBlockSize;
          continue;
        }
        at += static_cast<std::size_t>(std::countr_zero(unusual));
      }
    }
#endif
    if (at + kWordSize <= end) {
      const std::uint64_t word = word_at(data + at);
      const std::uint64_t unusual = (word & eight(0x80)) | Ascii::alarms(word);
      if (unusual == 0) {
        at += kWordSize;
        continue;
      }
      at += static_cast<std::size_t>(std::countr_zero(unusual)) / kWordSize;
    }
    unsigned char first = byte_at(at);
    if (first < 0x80) {
      if (Ascii::ends(first)) return at;
      ++at;
      continue;
    }
    // Chinese characters one after another, until ASCII comes again.
    bool by_words = true;
    do {
      if (by_words && at + kWordSize <= end) {
        if (holds_four_pairs(word_at(data + at)) &&
            (edges == nullptr ||
             (word_at(reinterpret_cast<const char*>(edges) + at) & kSecondsOfFour) == 0)) {
          at += kWordSize;
          continue;
        }
        by_words = false;
      }
      if (first == 0x80) {
        ++at;
        continue;
      }
      if (first == 0xFF || at + 1 >= end || (edges != nullptr && edges[at + 1] != 0) ||
          !kSecondOfPair[byte_at(at + 1)]) {
        return at;
      }
      at += 2;
    } while (at < end && (first = byte_at(at)) >= 0x80);
  }
  return end;
}

/// The offset of the first byte of `bytes` that begins no GBK character as GBK writers write
/// it: FF, or the first byte of a pair whose second is missing or unfit. ASCII and 80 (the euro
/// sign of code page 936) are characters of one byte; pairs run from 81 to FE, then 40 to FE but
/// 7F, the user-defined areas included. npos if there is none.
inline std::size_t first_non_gbk_byte(std::string_view bytes) {
  const std::size_t at = plain_gbk_end<AnyAscii>(bytes.data(), 0, bytes.size());
  return at == bytes.size() ? std::string_view::npos : at;
}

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
