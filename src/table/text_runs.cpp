#include "table/text_runs.h"

#include <algorithm>
#include <array>
#include <bit>

#include "table/sixty_four_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vemo {
namespace {

constexpr std::size_t kChunk = kSixtyFour;

/// Of the sixty-four bytes of `data` from `at`, those within `size`: which are from 80 up, and
/// which are NUL, 7F, 80 or FF, one bit each.
struct SixtyFour {
  std::uint64_t high = 0;
  std::uint64_t unfit = 0;
};

SixtyFour sixty_four_at(const char* data, std::size_t at, std::size_t size) {
  SixtyFour bits;
#if defined(__SSE2__)
  if (size >= kBytesAtOnce) {
    // 00, 7F, 80 and FF are the bytes that, with one added, are 0 or 1 below bit 7.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i seven_bits = _mm_set1_epi8(0x7F);
    const __m128i two = _mm_set1_epi8(2);
    look_at_sixty_four(data, at, size, [&](__m128i bytes, std::size_t skipped, std::size_t block) {
      bits.high |= bits_of(bytes, skipped, block);
      bits.unfit |= bits_of(
          _mm_cmpgt_epi8(two, _mm_and_si128(_mm_add_epi8(bytes, one), seven_bits)), skipped, block);
    });
    return bits;
  }
#endif
  for (std::size_t offset = at; offset < std::min(at + kChunk, size); ++offset) {
    const auto byte = static_cast<unsigned char>(data[offset]);
    const std::uint64_t bit = 1ULL << (offset - at);
    if (byte >= 0x80) bits.high |= bit;
    if (((byte + 1) & 0x7F) < 2) bits.unfit |= bit;
  }
  return bits;
}

}  // namespace

TextRuns::TextRuns(std::vector<Text> texts, std::size_t record_size)
    : texts_(std::move(texts)), edges_(record_size + 1) {
  std::erase_if(texts_, [](const Text& text) { return text.width == 0; });
  std::stable_sort(texts_.begin(), texts_.end(),
                   [](const Text& a, const Text& b) { return a.offset < b.offset; });
  const auto end_of = [&](std::size_t text) { return texts_[text].offset + texts_[text].width; };
  for (std::size_t text = 0; text < texts_.size();) {
    const std::size_t first = text;
    std::size_t end = end_of(text);
    edges_[texts_[text].offset] = 1;
    while (text + 1 < texts_.size() && texts_[text + 1].offset <= end) {
      end = std::max(end, end_of(++text));
      edges_[texts_[text].offset] = 1;
    }
    edges_[end] = 1;
    runs_.push_back({texts_[first].offset, end, first, text++});
  }

  const auto chunk_at = [&](std::size_t offset) -> Chunk& {
    const std::size_t start = offset / kChunk * kChunk;
    if (chunks_.empty() || chunks_.back().start < start) {
      chunks_.push_back({start, 0, 0, !chunks_.empty() && chunks_.back().start + kChunk == start});
    }
    return chunks_.back();
  };
  // Every other text in the order of their offsets, so that two texts side by side are never of
  // one kind. Texts that overlap have no such order.
  for (std::size_t text = 0; text < texts_.size(); ++text) {
    if (text > 0 && texts_[text].offset < texts_[text - 1].offset + texts_[text - 1].width) {
      chunks_.clear();
      return;
    }
    for (std::size_t offset = texts_[text].offset;
         offset < texts_[text].offset + texts_[text].width; ++offset) {
      Chunk& chunk = chunk_at(offset);
      chunk.texts |= 1ULL << (offset % kChunk);
      if (text % 2 == 1) chunk.odd_texts |= 1ULL << (offset % kChunk);
    }
  }
  told_at_once_ = true;
}

bool TextRuns::all_plain(std::string_view record) const {
  constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
  constexpr std::uint64_t kTopBit = 1ULL << (kChunk - 1);
  if (!told_at_once_) return false;
  // For the texts of even and of odd order: whether the last byte before this chunk began a pair.
  std::array<bool, 2> pair_open{};
  for (const Chunk& chunk : chunks_) {
    if (!chunk.follows && (pair_open[0] || pair_open[1])) return false;
    const SixtyFour bits = sixty_four_at(record.data(), chunk.start, record.size());
    if ((bits.unfit & chunk.texts) != 0) return false;
    const std::uint64_t high = bits.high & chunk.texts;
    // Most stretches of text are ASCII.
    if (high == 0 && !pair_open[0] && !pair_open[1]) continue;
    // The bytes of the texts of one kind, so that a row of them never goes on into the next text.
    const std::array<std::uint64_t, 2> kinds = {high & ~chunk.odd_texts, high & chunk.odd_texts};
    for (std::size_t kind = 0; kind < 2; ++kind) {
      std::uint64_t bytes = kinds[kind];
      // The second byte of a pair begun before.
      if (pair_open[kind]) {
        if ((bytes & 1U) == 0) return false;
        bytes &= ~1ULL;
      }
      // Every row of such bytes is of pairs: adding its first bit carries to the byte after it,
      // which lies an even number of bytes on. A row that reaches the end of the chunk carries
      // out of the word; its length tells whether it leaves a pair open.
      const std::uint64_t firsts = bytes & ~(bytes << 1U);
      const std::uint64_t after_even = ((firsts & kEvenBits) + bytes) & ~bytes;
      const std::uint64_t after_odd = ((firsts & ~kEvenBits) + bytes) & ~bytes;
      if ((after_even & ~kEvenBits) != 0 || (after_odd & kEvenBits) != 0) return false;
      pair_open[kind] = (bytes & kTopBit) != 0 && std::countl_one(bytes) % 2 == 1;
    }
  }
  return !pair_open[0] && !pair_open[1];
}

}  // namespace vemo
