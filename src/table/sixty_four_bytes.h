#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The checks of whole records look at sixty-four bytes at a time, one bit for each byte.

namespace vemo {

constexpr std::size_t kSixtyFour = 64;
constexpr std::size_t kBytesAtOnce = 16;

#if defined(__SSE2__)
/// The bits of `found`, one for each of sixteen bytes, without the first `skipped`, placed at
/// `block` in a word for sixty-four bytes.
inline std::uint64_t bits_of(__m128i found, std::size_t skipped, std::size_t block) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)) >> skipped)
         << block;
}

/// Calls `look_at(bytes, skipped, block)` for each sixteen bytes of the sixty-four of `data` from
/// `at` that lie within `size` (at least sixteen): `block` is their place among the sixty-four,
/// and the first `skipped` of `bytes` lie before them, where the record ends less than sixteen
/// bytes after them.
template <typename LookAt>
void look_at_sixty_four(const char* data, std::size_t at, std::size_t size, LookAt look_at) {
  const auto load = [&](std::size_t from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
  };
  if (at + kSixtyFour <= size) {
    look_at(load(at), 0, 0);
    look_at(load(at + kBytesAtOnce), 0, kBytesAtOnce);
    look_at(load(at + 2 * kBytesAtOnce), 0, 2 * kBytesAtOnce);
    look_at(load(at + 3 * kBytesAtOnce), 0, 3 * kBytesAtOnce);
    return;
  }
  for (std::size_t block = 0; at + block < size; block += kBytesAtOnce) {
    const std::size_t from = std::min(at + block, size - kBytesAtOnce);
    look_at(load(from), at + block - from, block);
  }
}
#endif

}  // namespace vemo
