#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "table/gbk.h"

namespace vemo {

/// The texts of a record layout, taken as runs of texts side by side. Most records hold plain text,
/// which one scan of each run tells; only the texts of a run that is not plain need a look one by
/// one. The merges check what comes in with it, and the backups what goes out.
class TextRuns {
 public:
  struct Text {
    std::size_t offset;
    std::size_t width;
    /// What the caller knows the text by.
    std::size_t id;
  };

  /// Texts side by side, or overlapping, from `start` to `end`: those from `first` to `last` in
  /// the order of their offsets.
  struct Run {
    std::size_t start;
    std::size_t end;
    std::size_t first;
    std::size_t last;
  };

  /// `texts` lie in records of `record_size` bytes, in any order; those without width are left out.
  TextRuns(std::vector<Text> texts, std::size_t record_size);

  const std::vector<Run>& runs() const { return runs_; }
  /// The id of the text at `index` in the order of the offsets.
  std::size_t id(std::size_t index) const { return texts_[index].id; }

  /// Whether the texts of `run` in `record` hold no NUL and only whole GBK characters, none of
  /// which lies across two texts. Such texts come back from any reader as they are.
  bool plain(std::string_view record, const Run& run) const {
    return plain_gbk_end<AsciiButNul>(record.data(), run.start, run.end, edges_.data()) == run.end;
  }

  /// Whether every run of `record` is plain, told at once for the whole record, sixty-four bytes at
  /// a time: its texts hold no NUL, 7F, 80 or FF, and every row of bytes from 81 up in a text is of
  /// pairs that begin with it and end within it. Where it is false, the runs are asked one by one;
  /// a text of other pairs (a second byte below 81, or 80) is then found plain there. Texts that
  /// overlap are never told plain at once.
  bool all_plain(std::string_view record) const;

 private:
  std::vector<Text> texts_;
  std::vector<Run> runs_;
  /// For each byte of a record and its end: whether a text begins there or a run ends, which no
  /// character may cross.
  std::vector<std::uint8_t> edges_;
  /// Sixty-four bytes of a record that hold text, and for each of their bytes whether it is one of
  /// a text, and one of a text of odd order.
  struct Chunk {
    std::size_t start;
    std::uint64_t texts;
    std::uint64_t odd_texts;
    /// Whether the chunk comes right after the one before it.
    bool follows;
  };
  std::vector<Chunk> chunks_;
  /// Whether no two texts overlap, so that `all_plain()` can tell.
  bool told_at_once_ = false;
};

}  // namespace vemo
