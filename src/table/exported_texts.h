#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "files/error.h"
#include "table/gbk.h"
#include "table/record.h"
#include "table/record_chunks.h"
#include "table/text_runs.h"

// What every export holds to: it writes only what its own import takes back, and refuses, before
// its file is replaced, a unit whose text or figure cannot go out, naming the unit and the field.

namespace vemo {

/// Whether `list`, names separated by blanks, holds `name`.
bool names_field(std::string_view list, std::string_view name);

constexpr std::string_view kRefusedExport = "不能导出，请改正后再导出";

/// The texts and figures that an export writes, and which of the texts are codes: a code goes out
/// exactly as it is, or not at all.
class ExportedTexts {
 public:
  /// `codes` names, separated by blanks, the fields of `fields` that hold codes; the first of them
  /// that `fields` holds names the unit in a refusal, which ends in `refused`.
  ExportedTexts(const Fields& fields, std::string_view codes,
                std::string_view refused = kRefusedExport);

  bool is_code(std::size_t index) const { return codes_[index]; }

  /// Refuses `record`, the `number`th written, for `fault` in the text of its field `index`.
  [[noreturn]] void refuse(Record record, std::size_t number, std::size_t index,
                           TextFaultAt fault) const;
  /// Refuses `record`, the `number`th written, for `error`, which a reader of its field `index`
  /// met; the place that `error` names is replaced by the unit's.
  [[noreturn]] void refuse(Record record, std::size_t number, std::size_t index,
                           const Error& error) const;

  /// Refuses `record` if a table reader would refuse or change one of its values: a text with a
  /// NUL before the padding or a byte that begins no GBK character, but the first byte of a pair
  /// alone at the end of a text that is no code, which the readers drop; or a figure (or a date)
  /// that does not read as one, or that does not fit its field once read.
  void check_table_record(Record record, std::size_t number) const;
  /// The same for each of `records`, numbered from 1; those that lie side by side, as a table
  /// holds them, are looked at together.
  void check_table_records(const Records& records) const;

 private:
  /// The place of a refusal of `record`: its unit, or where it has none its place in the file.
  std::string place_of(Record record, std::size_t number, const Field& field) const;
  void check_other_value(Record record, std::size_t number, std::size_t index) const;
  const Fields& fields_;
  std::string_view refused_;
  std::vector<bool> codes_;
  std::optional<Field> unit_;
  TextRuns texts_;
  /// The texts, and the figures as this program writes them: blanks and digits, perhaps a point
  /// and decimals, of such a kind and width that a number holds them exactly.
  RecordChunks chunks_;
  /// The fields, by index, that hold no text, but those figures.
  std::vector<std::size_t> others_;
  /// All fields that hold no text, by index, which are looked at one by one where one of those
  /// figures is not as this program writes it.
  std::vector<std::size_t> all_others_;
};

}  // namespace vemo
