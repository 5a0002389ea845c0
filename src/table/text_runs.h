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

 private:
  std::vector<Text> texts_;
  std::vector<Run> runs_;
  /// For each byte of a record and its end: whether a text begins there or a run ends, which no
  /// character may cross.
  std::vector<std::uint8_t> edges_;
};

}  // namespace vemo
