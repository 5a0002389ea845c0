#include "table/record_chunks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VEMO_WITH_AVX2 1
#define VEMO_AVX2 __attribute__((target("avx2,bmi")))
#endif

namespace vemo {
namespace {

constexpr std::size_t kChunk = 64;

/// The sixty-four bytes of a chunk, and the bits that the looks ask of them. Each way of making
/// them gives the very same bits; what they compare with is made once for a record, in
/// `Constants`.
class ByteByByte {
 public:
  struct Constants {};

  explicit ByteByByte(const char* data) : data_(reinterpret_cast<const unsigned char*>(data)) {}

  std::uint64_t in_pairs(const Constants& /*constants*/) const {
    return bits([](unsigned byte) { return byte >= 0x81 && byte <= 0xFE; });
  }
  std::uint64_t not_plain_ascii(const Constants& /*constants*/) const {
    return bits([](unsigned byte) { return byte == 0 || byte >= 0x7F; });
  }
  std::uint64_t digits(const Constants& /*constants*/) const {
    return bits([](unsigned byte) { return byte >= '0' && byte <= '9'; });
  }
  std::uint64_t blanks(const Constants& /*constants*/) const {
    return bits([](unsigned byte) { return byte == ' '; });
  }
  std::uint64_t points(const Constants& /*constants*/) const {
    return bits([](unsigned byte) { return byte == '.'; });
  }

 private:
  template <typename Test>
  std::uint64_t bits(Test test) const {
    std::uint64_t found = 0;
    for (std::size_t at = 0; at < kChunk; ++at) {
      if (test(data_[at])) found |= 1ULL << at;
    }
    return found;
  }

  const unsigned char* data_;
};

// 01 to 7E are the bytes that, with one added, are 2 or more as signed bytes; 81 to FE those that,
// with one added, are below 0 and above -127. A digit, moved up by 46 (hex), is the only byte that
// then lies above 75 as a signed byte.
constexpr char kMovedUp = 0x7F - '9';
constexpr char kLowestMovedDigit = 0x7F - '9' + '0' - 1;
constexpr char kBelowMovedPairs = -127;

#if defined(__SSE2__)
class Sse2 {
 public:
  struct Constants {
    __m128i one = _mm_set1_epi8(1);
    __m128i two = _mm_set1_epi8(2);
    __m128i below_moved_pairs = _mm_set1_epi8(kBelowMovedPairs);
    __m128i moved_up = _mm_set1_epi8(kMovedUp);
    __m128i lowest_moved_digit = _mm_set1_epi8(kLowestMovedDigit);
    __m128i blank = _mm_set1_epi8(' ');
    __m128i point = _mm_set1_epi8('.');
  };

  explicit Sse2(const char* data) {
    for (std::size_t block = 0; block < kBlocks; ++block) {
      blocks_[block] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block * kBlock));
    }
  }

  std::uint64_t in_pairs(const Constants& constants) const {
    return bits([&](__m128i bytes) {
      const __m128i moved = _mm_add_epi8(bytes, constants.one);
      return _mm_and_si128(_mm_cmpgt_epi8(moved, constants.below_moved_pairs), moved);
    });
  }
  std::uint64_t not_plain_ascii(const Constants& constants) const {
    return bits([&](__m128i bytes) {
      return _mm_cmpgt_epi8(constants.two, _mm_add_epi8(bytes, constants.one));
    });
  }
  std::uint64_t digits(const Constants& constants) const {
    return bits([&](__m128i bytes) {
      return _mm_cmpgt_epi8(_mm_add_epi8(bytes, constants.moved_up), constants.lowest_moved_digit);
    });
  }
  std::uint64_t blanks(const Constants& constants) const {
    return bits([&](__m128i bytes) { return _mm_cmpeq_epi8(bytes, constants.blank); });
  }
  std::uint64_t points(const Constants& constants) const {
    return bits([&](__m128i bytes) { return _mm_cmpeq_epi8(bytes, constants.point); });
  }

 private:
  static constexpr std::size_t kBlock = 16;
  static constexpr std::size_t kBlocks = kChunk / kBlock;

  template <typename Test>
  std::uint64_t bits(Test test) const {
    std::uint64_t found = 0;
    for (std::size_t block = 0; block < kBlocks; ++block) {
      found |=
          static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(blocks_[block]))))
          << (block * kBlock);
    }
    return found;
  }

  __m128i blocks_[kBlocks];
};
#endif

#if defined(VEMO_WITH_AVX2)
// The same masks thirty-two bytes an instruction. A lambda would not take the processor of the
// function around it, so each mask is spelt out.
class Avx2 {
 public:
  struct Constants {
    VEMO_AVX2 Constants()
        : one(_mm256_set1_epi8(1)),
          two(_mm256_set1_epi8(2)),
          below_moved_pairs(_mm256_set1_epi8(kBelowMovedPairs)),
          moved_up(_mm256_set1_epi8(kMovedUp)),
          lowest_moved_digit(_mm256_set1_epi8(kLowestMovedDigit)),
          blank(_mm256_set1_epi8(' ')),
          point(_mm256_set1_epi8('.')) {
      // Kept in registers for the whole walk, where the compiler would make each anew at every
      // chunk, three instructions each.
      asm(""
          : "+x"(one), "+x"(two), "+x"(below_moved_pairs), "+x"(moved_up), "+x"(lowest_moved_digit),
            "+x"(blank), "+x"(point));
    }

    __m256i one;
    __m256i two;
    __m256i below_moved_pairs;
    __m256i moved_up;
    __m256i lowest_moved_digit;
    __m256i blank;
    __m256i point;
  };

  VEMO_AVX2 explicit Avx2(const char* data)
      : low_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data))),
        high_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + kChunk / 2))) {}

  VEMO_AVX2 std::uint64_t in_pairs(const Constants& constants) const {
    return bits(in_pairs(low_, constants), in_pairs(high_, constants));
  }
  VEMO_AVX2 std::uint64_t not_plain_ascii(const Constants& constants) const {
    return bits(_mm256_cmpgt_epi8(constants.two, _mm256_add_epi8(low_, constants.one)),
                _mm256_cmpgt_epi8(constants.two, _mm256_add_epi8(high_, constants.one)));
  }
  VEMO_AVX2 std::uint64_t digits(const Constants& constants) const {
    return bits(digits(low_, constants), digits(high_, constants));
  }
  VEMO_AVX2 std::uint64_t blanks(const Constants& constants) const {
    return bits(_mm256_cmpeq_epi8(low_, constants.blank),
                _mm256_cmpeq_epi8(high_, constants.blank));
  }
  VEMO_AVX2 std::uint64_t points(const Constants& constants) const {
    return bits(_mm256_cmpeq_epi8(low_, constants.point),
                _mm256_cmpeq_epi8(high_, constants.point));
  }

 private:
  VEMO_AVX2 static std::uint64_t bits(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
               << (kChunk / 2);
  }
  VEMO_AVX2 static __m256i in_pairs(__m256i bytes, const Constants& constants) {
    const __m256i moved = _mm256_add_epi8(bytes, constants.one);
    return _mm256_and_si256(_mm256_cmpgt_epi8(moved, constants.below_moved_pairs), moved);
  }
  VEMO_AVX2 static __m256i digits(__m256i bytes, const Constants& constants) {
    return _mm256_cmpgt_epi8(_mm256_add_epi8(bytes, constants.moved_up),
                             constants.lowest_moved_digit);
  }

  __m256i low_;
  __m256i high_;
};
#endif

/// Where the walk stands between two chunks: whether the last byte before the next chunk began a
/// pair in a text, and whether it was a digit, as 1.
struct WalkState {
  bool pair_open = false;
  std::uint64_t digit_before = 0;
};

/// Whether `rows`, bytes from 81 up of texts, none of whose rows goes on into the next text, are
/// of pairs: the first of them may end a pair begun before, where `pair_open`, which it updates
/// for the chunk after.
inline bool pairs_of(std::uint64_t rows, bool& pair_open) {
  constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAULL;
  constexpr std::size_t kTop = kChunk - 1;
  // The second byte of a pair begun before.
  if (pair_open) {
    if ((rows & 1U) == 0) return false;
    rows &= ~1ULL;
  }
  // The rows taken from the rows moved on one place, with every odd bit set: in each row a borrow
  // runs from its first byte on, so that the bits left, once the odd bits are turned over again,
  // are those an even number of bytes into a row, the first bytes of its pairs, and the byte just
  // after a row of odd length. A row that reaches the end of the chunk on the first byte of a pair
  // leaves that pair open.
  const std::uint64_t firsts_and_after_odd = (((rows << 1U) | kOddBits) - rows) ^ kOddBits;
  if ((firsts_and_after_odd & ~rows) != 0) return false;
  pair_open = ((firsts_and_after_odd & rows) >> kTop) != 0;
  return true;
}

/// Whether the texts of `chunk` are plain, given where the walk stands, which it updates.
template <typename Bytes>
[[gnu::always_inline]] inline bool texts_plain(const Bytes& bytes,
                                               const typename Bytes::Constants& constants,
                                               const RecordChunks::Chunk& chunk, WalkState& state) {
  if (!chunk.texts_follow && state.pair_open) return false;
  // Most stretches of text are ASCII, which one mask tells: a pair left open is then not closed.
  const std::uint64_t unusual = bytes.not_plain_ascii(constants) & chunk.texts;
  if (unusual == 0) return !state.pair_open;
  // Every other byte must be one of a pair: none is 00, 7F, 80 or FF.
  const std::uint64_t high = bytes.in_pairs(constants) & chunk.texts;
  if ((unusual & ~high) != 0) return false;
  // A pair left open goes on in the same text only.
  if (state.pair_open && (chunk.text_starts & 1U) != 0) return false;
  // Where no text begins right after a byte from 81 up of the text before, the rows of all texts
  // are looked at at once.
  if ((high & chunk.text_starts & high << 1U) == 0) return pairs_of(high, state.pair_open);
  // Else those of the texts of each kind, so that a row never goes on into the next text; a pair
  // left open is of the kind of the text that the chunk begins with.
  bool even_open = state.pair_open && (chunk.odd_texts & 1U) == 0;
  bool odd_open = state.pair_open && (chunk.odd_texts & 1U) != 0;
  if (!pairs_of(high & ~chunk.odd_texts, even_open) ||
      !pairs_of(high & chunk.odd_texts, odd_open)) {
    return false;
  }
  state.pair_open = even_open || odd_open;
  return true;
}

/// Whether the figures of `chunk` are plain, given where the walk stands, which it updates.
template <typename Bytes>
[[gnu::always_inline]] inline bool figures_plain(const Bytes& bytes,
                                                 const typename Bytes::Constants& constants,
                                                 const RecordChunks::Chunk& chunk,
                                                 WalkState& state) {
  const std::uint64_t digits = bytes.digits(constants);
  const std::uint64_t blanks = bytes.blanks(constants);
  const std::uint64_t after_digit = digits << 1U | (state.digit_before & chunk.figures_follow);
  state.digit_before = digits >> (kChunk - 1);
  // A byte that is no digit, no blank and no point in its place; a blank behind a digit of its
  // own figure; a place of the point without a point behind a digit; a decimal that is no digit.
  if (!chunk.with_points) {
    return ((chunk.figures & ~(digits | blanks)) |
            (chunk.figures_but_firsts & blanks & after_digit)) == 0;
  }
  const std::uint64_t points = bytes.points(constants) & chunk.points;
  return ((chunk.figures & ~(digits | blanks | points)) |
          (chunk.figures_but_firsts & blanks & after_digit) |
          (chunk.points & ~(points & after_digit)) | (chunk.decimals & ~digits)) == 0;
}

/// The sixty-four bytes of `record` from `start`; where the record ends within them, a copy in
/// `tail` in which what lies beyond is a letter, which gives no bit.
inline const char* chunk_data(std::string_view record, std::size_t start,
                              std::array<char, kChunk>& tail) {
  if (start + kChunk <= record.size()) return record.data() + start;
  tail.fill('A');
  std::memcpy(tail.data(), record.data() + std::min(start, record.size()),
              record.size() - std::min(start, record.size()));
  return tail.data();
}

/// The walk over the chunks from `chunk` for the texts alone or the figures alone, once the other
/// has been found not plain.
template <typename Bytes, bool kTexts>
[[gnu::always_inline]] inline bool walk_on(const RecordChunks::Chunk* chunk,
                                           const RecordChunks::Chunk* end, std::string_view record,
                                           const typename Bytes::Constants& constants,
                                           WalkState& state) {
  std::array<char, kChunk> tail;
  for (; chunk != end; ++chunk) {
    if ((kTexts ? chunk->texts : chunk->figures) == 0) continue;
    const Bytes bytes(chunk_data(record, chunk->start, tail));
    if (!(kTexts ? texts_plain(bytes, constants, *chunk, state)
                 : figures_plain(bytes, constants, *chunk, state))) {
      return false;
    }
  }
  return !kTexts || !state.pair_open;
}

/// One walk over the chunks of `record` for texts and figures both, each chunk loaded once.
template <typename Bytes>
[[gnu::always_inline]] inline RecordChunks::Verdict walk(
    const std::vector<RecordChunks::Chunk>& chunks, std::string_view record, bool texts_told) {
  const typename Bytes::Constants constants;
  WalkState state;
  const RecordChunks::Chunk* chunk = chunks.data();
  const RecordChunks::Chunk* const end = chunk + chunks.size();
  if (!texts_told) return {false, walk_on<Bytes, false>(chunk, end, record, constants, state)};
  // Once texts or figures are found not plain, the walk goes on for the others alone.
  RecordChunks::Verdict verdict{true, true};
  const auto plain = [&](const Bytes& bytes) {
    if (chunk->texts != 0 && !texts_plain(bytes, constants, *chunk, state)) {
      verdict = {false, walk_on<Bytes, false>(chunk, end, record, constants, state)};
      return false;
    }
    if (chunk->figures != 0 && !figures_plain(bytes, constants, *chunk, state)) {
      verdict = {walk_on<Bytes, true>(chunk + 1, end, record, constants, state), false};
      return false;
    }
    return true;
  };
  // The chunks that the record holds whole, which are all but the last at most, and then the
  // others from a copy.
  const RecordChunks::Chunk* whole_end = end;
  while (whole_end != chunk && (whole_end - 1)->start + kChunk > record.size()) --whole_end;
  for (; chunk != whole_end; ++chunk) {
    if (!plain(Bytes(record.data() + chunk->start))) return verdict;
  }
  std::array<char, kChunk> tail;
  for (; chunk != end; ++chunk) {
    if (!plain(Bytes(chunk_data(record, chunk->start, tail)))) return verdict;
  }
  return {!state.pair_open, true};
}

RecordChunks::Verdict walk_byte_by_byte(const std::vector<RecordChunks::Chunk>& chunks,
                                        std::string_view record, bool texts_told) {
  return walk<ByteByByte>(chunks, record, texts_told);
}

#if defined(__SSE2__)
RecordChunks::Verdict walk_sse2(const std::vector<RecordChunks::Chunk>& chunks,
                                std::string_view record, bool texts_told) {
  return walk<Sse2>(chunks, record, texts_told);
}
#endif

#if defined(VEMO_WITH_AVX2)
__attribute__((target("avx2,bmi"), flatten)) RecordChunks::Verdict walk_avx2(
    const std::vector<RecordChunks::Chunk>& chunks, std::string_view record, bool texts_told) {
  return walk<Avx2>(chunks, record, texts_told);
}
#endif

// The one pass, a vector of bytes at a time, each compared with the bytes of its window: a
// vector of sixteen bytes, or of thirty-two, and what is done with it.
#if defined(__SSE2__)
struct Sse2Lanes {
  using Vector = __m128i;
  static constexpr std::size_t kWidth = 16;

  static Vector load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
  static Vector zero() { return _mm_setzero_si128(); }
  static Vector all(char byte) { return _mm_set1_epi8(byte); }
  static Vector add(Vector a, Vector b) { return _mm_add_epi8(a, b); }
  static Vector both(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static Vector either(Vector a, Vector b) { return _mm_or_si128(a, b); }
  /// `a` where `b` is not.
  static Vector but(Vector a, Vector b) { return _mm_andnot_si128(b, a); }
  /// By how much each byte of `a` lies above that of `b`, or 0.
  static Vector above(Vector a, Vector b) { return _mm_subs_epu8(a, b); }
  static Vector equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
  static Vector highest(Vector a, Vector b) { return _mm_max_epu8(a, b); }
  /// The bytes of `a` one place on, a 0 in the first.
  static Vector one_on(Vector a) { return _mm_slli_si128(a, 1); }
  static std::uint64_t tops(Vector a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }
  static bool none(Vector a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, zero())) == 0xFFFF; }
};
#endif

#if defined(VEMO_WITH_AVX2)
struct Avx2Lanes {
  using Vector = __m256i;
  static constexpr std::size_t kWidth = 32;

  VEMO_AVX2 static Vector load(const void* at) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
  }
  VEMO_AVX2 static Vector zero() { return _mm256_setzero_si256(); }
  VEMO_AVX2 static Vector all(char byte) { return _mm256_set1_epi8(byte); }
  VEMO_AVX2 static Vector add(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
  VEMO_AVX2 static Vector both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  VEMO_AVX2 static Vector either(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  VEMO_AVX2 static Vector but(Vector a, Vector b) { return _mm256_andnot_si256(b, a); }
  VEMO_AVX2 static Vector above(Vector a, Vector b) { return _mm256_subs_epu8(a, b); }
  VEMO_AVX2 static Vector equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  VEMO_AVX2 static Vector highest(Vector a, Vector b) { return _mm256_max_epu8(a, b); }
  VEMO_AVX2 static Vector one_on(Vector a) {
    // Each half one place on, the first byte of the upper half taken from the lower.
    return _mm256_alignr_epi8(a, _mm256_permute2x128_si256(a, a, 0x08), 15);
  }
  VEMO_AVX2 static std::uint64_t tops(Vector a) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
  }
  VEMO_AVX2 static bool none(Vector a) { return _mm256_testz_si256(a, a) != 0; }
};
#endif

using WindowKind = RecordChunks::Window::Kind;

// A byte of a text is plain but for 00, 7F, 80 and FF, which, with FF added and the lower seven
// bits kept, are the two above 7D; a digit, less '0', is at most 9; the point, less '.', 0.
constexpr std::uint8_t kTextAdd = 0xFF;
constexpr std::uint8_t kTextMask = 0x7F;
constexpr std::uint8_t kTextLimit = 0x7D;
constexpr auto kLessDigit = static_cast<std::uint8_t>(0x100 - '0');
constexpr auto kLessPoint = static_cast<std::uint8_t>(0x100 - '.');
constexpr std::uint8_t kHighestDigit = 9;

#define VEMO_PASS_TARGET
namespace sse2_pass {
#include "table/one_pass.inc"
}  // namespace sse2_pass
#undef VEMO_PASS_TARGET

#if defined(VEMO_WITH_AVX2)
#define VEMO_PASS_TARGET VEMO_AVX2
namespace avx2_pass {
#include "table/one_pass.inc"
}  // namespace avx2_pass
#undef VEMO_PASS_TARGET
#endif

#if defined(__SSE2__)
std::size_t plain_in_one_pass_sse2(const std::vector<RecordChunks::Window>& windows,
                                   const std::vector<RecordChunks::WindowRun>& runs,
                                   std::size_t layout_end, const char* data, std::size_t size,
                                   std::size_t count) {
  return sse2_pass::plain_in_one_pass<Sse2Lanes>(windows, runs, layout_end, data, size, count);
}
#endif

#if defined(VEMO_WITH_AVX2)
__attribute__((target("avx2,bmi"), flatten)) std::size_t plain_in_one_pass_avx2(
    const std::vector<RecordChunks::Window>& windows,
    const std::vector<RecordChunks::WindowRun>& runs, std::size_t layout_end, const char* data,
    std::size_t size, std::size_t count) {
  return avx2_pass::plain_in_one_pass<Avx2Lanes>(windows, runs, layout_end, data, size, count);
}
#endif

template <typename Bytes>
[[gnu::always_inline]] inline ChunkBits bits_of(const char* data) {
  const typename Bytes::Constants constants;
  const Bytes bytes(data);
  return {bytes.not_plain_ascii(constants), bytes.in_pairs(constants), bytes.digits(constants),
          bytes.blanks(constants), bytes.points(constants)};
}

#if defined(VEMO_WITH_AVX2)
__attribute__((target("avx2,bmi"), flatten)) ChunkBits avx2_bits(const char* data) {
  return bits_of<Avx2>(data);
}
#endif

// Made as the program starts; a look before that takes the byte-by-byte path, to the same answers.
const ChunkPath fastest_path = fastest_chunk_path();
std::atomic<ChunkPath> chosen_path{fastest_path};

}  // namespace

ChunkPath fastest_chunk_path() {
#if defined(VEMO_WITH_AVX2)
  // Also before the processor has been looked at for the program, as for a value made at start.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")) return ChunkPath::kAvx2;
#endif
#if defined(__SSE2__)
  return ChunkPath::kSse2;
#else
  return ChunkPath::kByteByByte;
#endif
}

ChunkPath use_chunk_path(ChunkPath path) {
  const ChunkPath taken = std::min(path, fastest_path);
  chosen_path.store(taken, std::memory_order_relaxed);
  return taken;
}

ChunkBits chunk_bits(ChunkPath path, const char* data, std::size_t at, std::size_t size) {
  path = std::min(path, fastest_path);
  std::array<char, kChunk> bytes;
  bytes.fill('A');
  std::memcpy(bytes.data(), data + at, std::min(size - std::min(at, size), kChunk));
  switch (path) {
#if defined(VEMO_WITH_AVX2)
    case ChunkPath::kAvx2:
      return avx2_bits(bytes.data());
#endif
#if defined(__SSE2__)
    case ChunkPath::kSse2:
      return bits_of<Sse2>(bytes.data());
#endif
    default:
      return bits_of<ByteByByte>(bytes.data());
  }
}

RecordChunks::RecordChunks(std::vector<Span> texts, const std::vector<Figure>& figures) {
  std::erase_if(texts, [](const Span& text) { return text.width == 0; });
  std::stable_sort(texts.begin(), texts.end(),
                   [](const Span& a, const Span& b) { return a.offset < b.offset; });
  std::map<std::size_t, Chunk> by_start;
  const auto mark = [&](std::uint64_t Chunk::*bits, std::size_t offset) {
    Chunk& chunk = by_start[offset / kChunk * kChunk];
    chunk.start = offset / kChunk * kChunk;
    chunk.*bits |= 1ULL << (offset % kChunk);
  };
  // Every other text in the order of their offsets, so that two texts side by side are never of
  // one kind. Texts that overlap have no such order.
  for (std::size_t text = 0; text < texts.size() && texts_told_; ++text) {
    texts_told_ = text == 0 || texts[text].offset >= texts[text - 1].offset + texts[text - 1].width;
    for (std::size_t offset = texts[text].offset; offset < texts[text].offset + texts[text].width;
         ++offset) {
      mark(&Chunk::texts, offset);
      if (offset == texts[text].offset) mark(&Chunk::text_starts, offset);
      if (text % 2 == 1) mark(&Chunk::odd_texts, offset);
    }
  }
  if (!texts_told_) {
    for (auto& [start, chunk] : by_start) chunk.texts = chunk.text_starts = chunk.odd_texts = 0;
  }
  std::map<std::size_t, std::uint64_t> firsts;
  for (const Figure& figure : figures) {
    const std::size_t end = figure.offset + figure.width;
    const std::size_t point = figure.decimals > 0 ? end - figure.decimals - 1 : end;
    if (figure.width > 0) {
      firsts[figure.offset / kChunk * kChunk] |= 1ULL << (figure.offset % kChunk);
    }
    for (std::size_t offset = figure.offset; offset < end; ++offset) {
      mark(&Chunk::figures, offset);
      mark(&Chunk::figures_but_firsts, offset);
      if (offset == point) mark(&Chunk::points, offset);
      if (offset > point) mark(&Chunk::decimals, offset);
    }
  }
  // A byte that is the first of any figure may be a blank behind a digit.
  for (const auto& [start, bits] : firsts) by_start[start].figures_but_firsts &= ~bits;
  std::size_t texts_before = 0;
  std::size_t figures_before = 0;
  bool any_texts = false;
  bool any_figures = false;
  for (auto& [start, chunk] : by_start) {
    if (chunk.texts == 0 && chunk.figures == 0) continue;
    if (chunk.texts != 0) {
      chunk.texts_follow = any_texts && texts_before + kChunk == start;
      texts_before = start;
      any_texts = true;
    }
    if (chunk.figures != 0) {
      chunk.figures_follow = any_figures && figures_before + kChunk == start ? 1 : 0;
      chunk.with_points = (chunk.points | chunk.decimals) != 0;
      figures_before = start;
      any_figures = true;
    }
    chunks_.push_back(chunk);
  }
  make_windows(texts, figures);
}

void RecordChunks::make_windows(const std::vector<Span>& texts,
                                const std::vector<Figure>& figures) {
  for (const Span& text : texts) layout_end_ = std::max(layout_end_, text.offset + text.width);
  for (const Figure& figure : figures) {
    layout_end_ = std::max(layout_end_, figure.offset + figure.width);
  }
  if (!texts_told_ || layout_end_ < kChunk) return;
  std::vector<Window> windows((layout_end_ + kChunk - 1) / kChunk);
  std::vector<bool> taken(layout_end_);
  // Each byte of one text or figure at most, made what it may be.
  const auto take = [&](std::size_t offset, std::uint8_t add, std::uint8_t mask,
                        std::uint8_t limit) {
    if (taken[offset]) return false;
    taken[offset] = true;
    Window& window = windows[offset / kChunk];
    const std::size_t at = offset % kChunk;
    window.add[at] = add;
    window.mask[at] = mask;
    window.limit[at] = limit;
    return true;
  };
  for (const Span& text : texts) {
    windows[text.offset / kChunk].text_starts |= 1ULL << (text.offset % kChunk);
    for (std::size_t offset = text.offset; offset < text.offset + text.width; ++offset) {
      if (!take(offset, kTextAdd, kTextMask, kTextLimit)) return;
      windows[offset / kChunk].texts |= 1ULL << (offset % kChunk);
      windows[offset / kChunk].kind |= Window::kTexts;
    }
  }
  constexpr std::uint8_t kAll = 0xFF;
  for (const Figure& figure : figures) {
    if (figure.width == 0) continue;
    if (figure.decimals > 0 && figure.width < figure.decimals + 2) return;
    const std::size_t end = figure.offset + figure.width;
    const std::size_t point = figure.decimals > 0 ? end - figure.decimals - 1 : end;
    for (std::size_t offset = figure.offset; offset < end; ++offset) {
      Window& window = windows[offset / kChunk];
      window.kind |= Window::kFigures;
      const bool taken_here = offset == point ? take(offset, kLessPoint, kAll, 0)
                                              : take(offset, kLessDigit, kAll, kHighestDigit);
      if (!taken_here) return;
      // Blanks go before the digits, and a figure with decimals has a digit before its point.
      if (offset >= point || (figure.decimals > 0 && offset + 1 == point)) continue;
      std::uint8_t(&blanks)[kChunk] =
          offset == figure.offset ? window.any_blank : window.blank_after_blank;
      blanks[offset % kChunk] = kAll;
    }
  }
  // A window of texts alone, or of whole numbers alone, is looked at against the same bytes
  // throughout.
  for (Window& window : windows) {
    if (window.texts == ~0ULL) window.kind = Window::kOnlyTexts;
    bool whole_numbers = window.kind == Window::kFigures;
    for (std::size_t at = 0; at < kChunk && whole_numbers; ++at) {
      whole_numbers = window.add[at] == kLessDigit && window.limit[at] == kHighestDigit &&
                      (window.any_blank[at] | window.blank_after_blank[at]) == kAll;
    }
    if (whole_numbers) window.kind = Window::kOnlyWholeFigures;
  }
  // The windows between the first and the last, in runs of one kind.
  for (std::size_t index = 1; index + 1 < windows.size(); ++index) {
    if (runs_.empty() || runs_.back().kind != windows[index].kind) {
      runs_.push_back({0, windows[index].kind});
    }
    ++runs_.back().count;
  }
  windows_ = std::move(windows);
}

RecordChunks::Verdict RecordChunks::look(std::string_view record) const {
  return look(record, chosen_path.load(std::memory_order_relaxed));
}

std::size_t RecordChunks::plain_at_once(const char* data, std::size_t size, std::size_t count,
                                        ChunkPath path) const {
  switch (std::min(path, fastest_path)) {
#if defined(VEMO_WITH_AVX2)
    case ChunkPath::kAvx2:
      return plain_in_one_pass_avx2(windows_, runs_, layout_end_, data, size, count);
#endif
#if defined(__SSE2__)
    case ChunkPath::kSse2:
      return plain_in_one_pass_sse2(windows_, runs_, layout_end_, data, size, count);
#endif
    default:
      return 0;
  }
}

std::size_t RecordChunks::plain_at_once(const char* data, std::size_t size,
                                        std::size_t count) const {
  return plain_at_once(data, size, count, chosen_path.load(std::memory_order_relaxed));
}

bool RecordChunks::plain_at_once(std::string_view record, ChunkPath path) const {
  return plain_at_once(record.data(), record.size(), 1, path) == 1;
}

RecordChunks::Verdict RecordChunks::look(std::string_view record, ChunkPath path) const {
  if (plain_at_once(record, path)) return {true, true};
  switch (std::min(path, fastest_path)) {
#if defined(VEMO_WITH_AVX2)
    case ChunkPath::kAvx2:
      return walk_avx2(chunks_, record, texts_told_);
#endif
#if defined(__SSE2__)
    case ChunkPath::kSse2:
      return walk_sse2(chunks_, record, texts_told_);
#endif
    default:
      return walk_byte_by_byte(chunks_, record, texts_told_);
  }
}

}  // namespace vemo
