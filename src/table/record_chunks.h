#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The backups look at the texts and figures of each record sixty-four bytes at a time, one bit for
// each byte, against bits of the layout made once for the command.

namespace vemo {

/// How the bytes of a record are made into bits: each gives the very same bits.
enum class ChunkPath : std::uint8_t { kByteByByte, kSse2, kAvx2 };

/// The fastest path that this processor runs.
ChunkPath fastest_chunk_path();
/// Makes every look that follows take `path`, or the fastest path this processor runs where it
/// cannot run `path`; returns the path taken. For tests, which compare the paths.
ChunkPath use_chunk_path(ChunkPath path);

/// Which of sixty-four bytes are not from 01 to 7E; are from 81 to FE, of which pairs are made; and
/// are digits, blanks and points.
struct ChunkBits {
  std::uint64_t not_plain_ascii = 0;
  std::uint64_t in_pairs = 0;
  std::uint64_t digits = 0;
  std::uint64_t blanks = 0;
  std::uint64_t points = 0;

  bool operator==(const ChunkBits&) const = default;
};

/// The bits of the sixty-four bytes of `data` from `at` that lie within `size`, by `path`; those
/// beyond `size` are 0.
ChunkBits chunk_bits(ChunkPath path, const char* data, std::size_t at, std::size_t size);

/// The texts and the plain figures of a record layout, in the chunks of sixty-four bytes that hold
/// them, each chunk looked at once for both.
class RecordChunks {
 public:
  struct Span {
    std::size_t offset;
    std::size_t width;
  };
  /// A figure of digits, perhaps with `decimals` after a point.
  struct Figure {
    std::size_t offset;
    std::size_t width;
    std::size_t decimals;
  };
  /// Whether a record's texts and its figures are plain.
  struct Verdict {
    bool texts;
    bool figures;

    bool operator==(const Verdict&) const = default;
  };

  /// `texts` in any order; those without width are left out. Where two of them overlap, the texts
  /// are never told plain.
  RecordChunks(std::vector<Span> texts, const std::vector<Figure>& figures);

  /// Of `record`: whether its texts hold no NUL, 7F, 80 or FF, and every row of bytes from 81 up
  /// in a text is of pairs that begin with it and end within it; and whether every figure is
  /// blanks and then digits, and one with decimals at least one digit, its point and its decimals.
  Verdict look(std::string_view record) const;
  /// The same, by `path`.
  Verdict look(std::string_view record, ChunkPath path) const;
  /// Whether one pass over `record` by `path` tells its texts and its figures all plain, as most
  /// records are; where it does not, `look` walks the chunks again for what is not. The pass is
  /// made where the layout is at least sixty-four bytes long, its texts and figures do not
  /// overlap, and a figure with decimals has room for a digit and its point; it leaves to the walk
  /// a record in which a text begins right after a byte from 81 up of the text before, within
  /// sixty-four bytes from the record's first, and it is never made by the byte-by-byte path.
  bool plain_at_once(std::string_view record, ChunkPath path) const;
  /// How many of the `count` records of `size` bytes side by side from `data` the one pass tells
  /// plain, by `path`, before the first that it does not.
  std::size_t plain_at_once(const char* data, std::size_t size, std::size_t count,
                            ChunkPath path) const;
  /// The same, by the path that looks take.
  std::size_t plain_at_once(const char* data, std::size_t size, std::size_t count) const;

  /// For each byte of sixty-four: whether it is one of a text, the first of a text, and one of a
  /// text of odd order, so that two texts side by side are never of one kind; whether it is one of
  /// a figure, one of a figure but its first, its point, or one of its decimals.
  struct Chunk {
    std::size_t start = 0;
    std::uint64_t texts = 0;
    std::uint64_t text_starts = 0;
    std::uint64_t odd_texts = 0;
    std::uint64_t figures = 0;
    std::uint64_t figures_but_firsts = 0;
    std::uint64_t points = 0;
    std::uint64_t decimals = 0;
    /// Whether the last chunk before it with texts comes right before it; and with figures, as 1.
    bool texts_follow = false;
    std::uint64_t figures_follow = 0;
    /// Whether it holds a point or a decimal.
    bool with_points = false;
  };

  /// What each of sixty-four bytes of the layout may be, for the one pass: a byte is plain where,
  /// with `add` added and then `mask` kept, it is at most `limit`; a blank that is not is plain
  /// where `any_blank`, or where `blank_after_blank` and the byte before is a blank too. And which
  /// bytes are of texts and begin one.
  struct Window {
    alignas(64) std::uint8_t add[64] = {};
    alignas(64) std::uint8_t mask[64] = {};
    alignas(64) std::uint8_t limit[64] = {};
    alignas(64) std::uint8_t any_blank[64] = {};
    alignas(64) std::uint8_t blank_after_blank[64] = {};
    std::uint64_t texts = 0;
    std::uint64_t text_starts = 0;
    /// Whether it holds texts, figures or both; or is all texts, or all whole numbers.
    enum Kind : std::uint8_t {
      kNeither = 0,
      kTexts = 1,
      kFigures = 2,
      kBoth = 3,
      kOnlyTexts,
      kOnlyWholeFigures
    };
    std::uint8_t kind = kNeither;
  };
  /// Windows side by side of one kind.
  struct WindowRun {
    std::size_t count;
    std::uint8_t kind;
  };

 private:
  void make_windows(const std::vector<Span>& texts, const std::vector<Figure>& figures);

  std::vector<Chunk> chunks_;
  bool texts_told_ = true;
  /// The windows of the one pass, side by side from the first byte; none where it is not made.
  std::vector<Window> windows_;
  std::vector<WindowRun> runs_;
  /// Where the last text or figure ends.
  std::size_t layout_end_ = 0;
};

}  // namespace vemo
