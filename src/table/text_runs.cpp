/*
 * Sorts the texts by offset and joins those that touch or overlap into runs. edges_ has one entry
 * more than the record has bytes, since a run may end where the record does.
 */
#include "table/text_runs.h"

#include <algorithm>

namespace vemo {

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
    // Texts at 1 and 5, each 4 wide, form one run from 1 to 9 with edges at 1, 5 and 9; a text at
    // 10 starts another.
    while (text + 1 < texts_.size() && texts_[text + 1].offset <= end) {
      end = std::max(end, end_of(++text));
      edges_[texts_[text].offset] = 1;
    }
    edges_[end] = 1;
    runs_.push_back({texts_[first].offset, end, first, text++});
  }
}

}  // namespace vemo
