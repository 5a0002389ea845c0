#include "table/exported_texts.h"

#include <fmt/core.h>

#include <algorithm>
#include <span>
#include <string>

#include "table/eight_bytes.h"

namespace vemo {
namespace {

/// A code as a message shows it, its control bytes as blanks.
std::string shown(GbkView code) {
  std::string bytes(code.trimmed().bytes());
  std::replace_if(
      bytes.begin(), bytes.end(),
      [](char byte) { return static_cast<unsigned char>(byte) < ' ' || byte == 0x7F; }, ' ');
  return GbkView::of_bytes(bytes).utf8();
}

std::vector<TextRuns::Text> texts_of(const Fields& fields) {
  std::vector<TextRuns::Text> texts;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (fields[index].type == 'C') {
      texts.push_back({fields[index].offset, fields[index].width, index});
    }
  }
  return texts;
}

std::size_t end_of(const Fields& fields) {
  std::size_t end = 0;
  for (const Field& field : fields) end = std::max(end, field.offset + field.width);
  return end;
}

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

/// Whether a figure of `field` is looked at in stretches, with the others of its kind: one of
/// digits of at most 16 bytes, or with decimals of at most 18, whose value a number holds exactly
/// and which, as this program writes it, always fits its field again.
bool looked_at_in_stretches(const Field& field) {
  constexpr std::size_t kLongestWhole = 16;
  constexpr std::size_t kLongestWithDecimals = 18;
  if ((field.type != 'N' && field.type != 'F') || field.decimals < 0) return false;
  const auto decimals = static_cast<std::size_t>(field.decimals);
  return decimals == 0 ? field.width <= kLongestWhole
                       : field.width <= kLongestWithDecimals && field.width >= decimals + 2;
}

std::vector<RecordChunks::Span> spans_of(const Fields& fields) {
  std::vector<RecordChunks::Span> texts;
  for (const Field& field : fields) {
    if (field.type == 'C') texts.push_back({field.offset, field.width});
  }
  return texts;
}

std::vector<RecordChunks::Figure> figures_of(const Fields& fields) {
  std::vector<RecordChunks::Figure> figures;
  for (const Field& field : fields) {
    if (field.width != 0 && looked_at_in_stretches(field)) {
      figures.push_back({field.offset, field.width, static_cast<std::size_t>(field.decimals)});
    }
  }
  return figures;
}

/// Blanks, perhaps a minus, digits, the point and `decimals` digits: a figure as this program
/// writes it, which reads back and fits again.
bool is_plain_decimal(std::string_view stored, std::size_t decimals) {
  // Within what a whole number of 64 bits holds, so that no digit is lost on the way.
  constexpr std::size_t kLongest = 18;
  if (decimals == 0 || stored.size() < decimals + 2 || stored.size() > kLongest) return false;
  const std::size_t point = stored.size() - decimals - 1;
  if (stored[point] != '.' || !std::all_of(stored.begin() + static_cast<std::ptrdiff_t>(point) + 1,
                                           stored.end(), is_digit)) {
    return false;
  }
  std::size_t at = point;
  while (at > 0 && is_digit(stored[at - 1])) --at;
  if (at == point) return false;
  if (at > 0 && stored[at - 1] == '-') --at;
  return stored.substr(0, at).find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

bool names_field(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(' '), list.size());
    if (list.substr(0, end) == name) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

ExportedTexts::ExportedTexts(const Fields& fields, std::string_view codes, std::string_view refused)
    : fields_(fields),
      refused_(refused),
      texts_(texts_of(fields), end_of(fields)),
      chunks_(spans_of(fields), figures_of(fields)) {
  codes_.reserve(fields.size());
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const Field& field = fields[index];
    const bool code = field.type == 'C' && names_field(codes, field.name);
    codes_.push_back(code);
    if (code && !unit_) unit_ = field;
    if (field.type == 'C' || field.width == 0) continue;
    all_others_.push_back(index);
    if (!looked_at_in_stretches(field)) others_.push_back(index);
  }
}

std::string ExportedTexts::place_of(Record record, std::size_t number, const Field& field) const {
  // A unit without a code is named by its place in the file.
  return unit_ && !record.text(*unit_).blank()
             ? fmt::format("单位{}的字段{}", shown(record.text(*unit_)), field.name)
             : fmt::format("第{}条记录的字段{}", number, field.name);
}

void ExportedTexts::refuse(Record record, std::size_t number, std::size_t index,
                           TextFaultAt fault) const {
  const Field& field = fields_[index];
  throw Error(Fault::kBadValue,
              fmt::format("{}{}，{}", place_of(record, number, field),
                          fault_description(fault, record.text(field).bytes()), refused_));
}

void ExportedTexts::refuse(Record record, std::size_t number, std::size_t index,
                           const Error& error) const {
  // The readers name the file, perhaps the record, and the field before what is wrong, which is
  // kept.
  const Field& field = fields_[index];
  std::string_view what = error.what();
  const std::string named = "的字段" + field.name;
  if (const std::size_t at = what.find(named); at != std::string_view::npos) {
    what.remove_prefix(at + named.size());
  }
  throw Error(error.fault(),
              fmt::format("{}{}，{}", place_of(record, number, field), what, refused_));
}

void ExportedTexts::check_other_value(Record record, std::size_t number, std::size_t index) const {
  const Field& field = fields_[index];
  if (field.type == 'L') return;
  const std::string_view stored = record.stored(field);
  // Most figures are whole numbers or have their decimals as written here, and need no more.
  if (field.numeric() && !field.binary() &&
      (short_whole_number(stored) >= 0 || is_plain_decimal(stored, field.decimals))) {
    return;
  }
  // Read as a reader reads it, and stored again in a field of the same kind.
  Field alone = field;
  alone.offset = 0;
  const std::string blank(field.width, ' ');
  RecordBuffer again{Record(blank)};
  try {
    if (field.numeric()) {
      again.set(alone, record.number(field));
    } else {
      again.set(alone, record.text(field));
    }
  } catch (const Error& error) {
    refuse(record, number, index, error);
  }
}

void ExportedTexts::check_table_records(const Records& records) const {
  for (std::size_t first = 0; first < records.size();) {
    const std::string_view start = records[first].bytes();
    std::size_t end = first + 1;
    while (end < records.size() &&
           records[end].bytes().data() == start.data() + (end - first) * start.size() &&
           records[end].bytes().size() == start.size()) {
      ++end;
    }
    // Those that one pass tells plain need their other figures looked at alone, and the first
    // that it does not tell so the whole look.
    const std::size_t plain = chunks_.plain_at_once(start.data(), start.size(), end - first);
    for (std::size_t index = first; index < first + plain && !others_.empty(); ++index) {
      for (const std::size_t other : others_) check_other_value(records[index], index + 1, other);
    }
    first += plain;
    if (first < end) {
      check_table_record(records[first], first + 1);
      ++first;
    }
  }
}

void ExportedTexts::check_table_record(Record record, std::size_t number) const {
  const std::string_view bytes = record.bytes();
  // Most records are plain throughout, which one look at the whole record tells.
  const RecordChunks::Verdict plain = chunks_.look(bytes);
  for (const TextRuns::Run& run :
       plain.texts ? std::span<const TextRuns::Run>() : std::span(texts_.runs())) {
    if (texts_.plain(bytes, run)) continue;
    for (std::size_t text = run.first; text <= run.last; ++text) {
      const std::size_t index = texts_.id(text);
      const TextFaultAt fault =
          first_gbk_fault(record.text(fields_[index]).bytes(), !codes_[index]);
      if (fault.fault != TextFault::kNone) refuse(record, number, index, fault);
    }
  }
  // One that is not so is looked at with the others, in the order of the fields.
  for (const std::size_t index : plain.figures ? others_ : all_others_) {
    check_other_value(record, number, index);
  }
}

}  // namespace vemo
