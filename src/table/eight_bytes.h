#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Fields are mostly padding and a few digits, and a command reads millions of them. Looking at
// eight bytes at once spares the processor a guess at where each value begins.

namespace vemo {

static_assert(std::endian::native == std::endian::little,
              "the last of eight bytes is taken to be the highest of their word");

constexpr std::size_t kWordSize = sizeof(std::uint64_t);

/// A word that holds `byte` eight times.
constexpr std::uint64_t eight(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }

inline std::uint64_t word_at(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, kWordSize);
  return word;
}

/// How many blanks and NULs `word` ends with. The two differ in one bit only.
inline std::size_t padding_at_end(std::uint64_t word) {
  return static_cast<std::size_t>(std::countl_zero(word & ~eight(' '))) / kWordSize;
}

/// The value of a field of 8 to 16 bytes that is blanks followed by at most eight digits, and -1
/// for any other field.
inline std::int64_t short_whole_number(std::string_view field) {
  if (field.size() < kWordSize || field.size() > 2 * kWordSize) return -1;
  const std::size_t lead = field.size() - kWordSize;
  const std::uint64_t lead_mask = lead == kWordSize ? ~0ULL : (1ULL << (8 * lead)) - 1;
  const std::uint64_t word = word_at(field.data() + lead);

  // A blank is 0x20 and a digit 0x30 to 0x39.
  const std::uint64_t values = word & eight(0x0F);
  const std::uint64_t digits = (word >> 4U & eight(1)) * 0xFF;
  const std::uint64_t faults = ((word_at(field.data()) ^ eight(' ')) & lead_mask) |
                               ((word & eight(0xE0)) ^ eight(' ')) |  // neither 0x2_ nor 0x3_
                               ((values + eight(6)) & eight(0x10)) |  // above 9
                               (values & ~digits) |                   // a sign or a point
                               (digits << 8U & ~digits);              // a blank behind a digit
  if (faults != 0) return -1;

  // Neighbours are joined into numbers of two digits, then of four, then of eight.
  const std::uint64_t twos = (values * 10 + (values >> 8U)) & 0x00FF00FF00FF00FFULL;
  const std::uint64_t fours = (twos * 100 + (twos >> 16U)) & 0x0000FFFF0000FFFFULL;
  return static_cast<std::int64_t>((fours * 10'000 + (fours >> 32U)) & 0xFFFFFFFFULL);
}

}  // namespace vemo
