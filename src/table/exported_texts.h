#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "files/error.h"
#include "table/gbk.h"
#include "table/record.h"

// What every export holds to: it writes only what its own import takes back, and refuses, before
// its file is replaced, a unit whose text cannot go out, naming the unit and the field.

namespace vemo {

/// The texts that an export writes, and which of them are codes: a code goes out exactly as it
/// is, or not at all.
class ExportedTexts {
 public:
  /// `codes` names, separated by blanks, the fields of `fields` that hold codes; the first of them
  /// that `fields` holds names the unit in a refusal.
  ExportedTexts(const Fields& fields, std::string_view codes);

  bool is_code(std::size_t index) const { return codes_[index]; }

  /// Refuses `record`, the `number`th written, for `fault` in the text of its field `index`.
  [[noreturn]] void refuse(Record record, std::size_t number, std::size_t index,
                           TextFaultAt fault) const;

  /// Refuses `record` if a table reader would refuse one of its texts: a NUL before the padding,
  /// or a byte that begins no GBK character, but the first byte of a pair alone at the end of a
  /// text that is no code, which the readers drop.
  void check_table_record(Record record, std::size_t number) const;

 private:
  /// Texts that stand side by side in a record, from `start` to `end`: the fields from `first` to
  /// `last` in the order of `texts_`, whose last bytes but the run's are those of `last_bytes_`
  /// from `first` - `index` to `last` - `index`.
  struct TextRun {
    std::size_t start;
    std::size_t end;
    std::size_t first;
    std::size_t last;
    std::size_t index;
  };

  const Fields& fields_;
  std::vector<bool> codes_;
  std::optional<Field> unit_;
  /// The text fields, by index, in the order of their place in the record.
  std::vector<std::size_t> texts_;
  std::vector<TextRun> runs_;
  /// The offset of the last byte of each text that another text follows in its run.
  std::vector<std::size_t> last_bytes_;
};

}  // namespace vemo
