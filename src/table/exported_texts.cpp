#include "table/exported_texts.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>

#include "table/eight_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::uint8_t kYes = 0xFF;
constexpr std::size_t kBlock = 16;

/// Whether a figure of `field` is looked at in blocks, with the others of its kind: one of digits
/// of at most 16 bytes, or with decimals of at most 18, whose value a number holds exactly and
/// which, as this program writes it, always fits its field again.
bool looked_at_in_blocks(const Field& field, std::size_t record_size) {
#if defined(__SSE2__)
  constexpr std::size_t kLongestWhole = 16;
  constexpr std::size_t kLongestWithDecimals = 18;
  if ((field.type != 'N' && field.type != 'F') || record_size <= kBlock || field.decimals < 0) {
    return false;
  }
  const auto decimals = static_cast<std::size_t>(field.decimals);
  return decimals == 0 ? field.width <= kLongestWhole
                       : field.width <= kLongestWithDecimals && field.width >= decimals + 2;
#else
  static_cast<void>(field);
  static_cast<void>(record_size);
  return false;
#endif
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
      figure_bytes_(end_of(fields)),
      first_bytes_(end_of(fields)),
      points_(end_of(fields)),
      decimals_(end_of(fields)) {
  const std::size_t record_size = end_of(fields);
  codes_.reserve(fields.size());
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const Field& field = fields[index];
    const bool code = field.type == 'C' && names_field(codes, field.name);
    codes_.push_back(code);
    if (code && !unit_) unit_ = field;
    if (field.type == 'C' || field.width == 0) continue;
    all_others_.push_back(index);
    if (!looked_at_in_blocks(field, record_size)) {
      others_.push_back(index);
      continue;
    }
    const auto from = [](std::vector<std::uint8_t>& bytes, std::size_t at) {
      return bytes.begin() + static_cast<std::ptrdiff_t>(at);
    };
    std::fill_n(from(figure_bytes_, field.offset), field.width, kYes);
    first_bytes_[field.offset] = kYes;
    if (field.decimals > 0) {
      const std::size_t point = field.offset + field.width - field.decimals - 1;
      points_[point] = kYes;
      std::fill_n(from(decimals_, point + 1), field.decimals, kYes);
    }
  }
  // Blocks over every run of such figures; the last of a run ends with it, and the record's flag
  // comes before any, so that the byte before a block is always there.
  for (std::size_t at = 1; at < record_size;) {
    if (figure_bytes_[at] == 0) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < record_size && figure_bytes_[end] != 0) ++end;
    for (; at < end; at += kBlock) blocks_.push_back(std::min(at, record_size - kBlock));
    at = end;
  }
}

bool ExportedTexts::plain_figures(std::string_view record) const {
#if defined(__SSE2__)
  const auto load = [](const void* bytes) {
    return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
  };
  const __m128i below_zero = _mm_set1_epi8('0' - 1);
  const __m128i above_nine = _mm_set1_epi8('9' + 1);
  const auto digits = [&](__m128i block) {
    return _mm_and_si128(_mm_cmpgt_epi8(block, below_zero), _mm_cmplt_epi8(block, above_nine));
  };
  __m128i faults = _mm_setzero_si128();
  for (const std::size_t start : blocks_) {
    const __m128i block = load(record.data() + start);
    const __m128i digit = digits(block);
    const __m128i digit_before = digits(load(record.data() + start - 1));
    const __m128i blank = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
    const __m128i point = _mm_cmpeq_epi8(block, _mm_set1_epi8('.'));
    const __m128i figure = load(&figure_bytes_[start]);
    const __m128i first = load(&first_bytes_[start]);
    const __m128i point_here = load(&points_[start]);
    const __m128i decimal = load(&decimals_[start]);
    // A byte that is no digit, no blank and no point in its place; a blank behind a digit of its
    // own figure; a place of the point without a point behind a digit; a decimal that is no digit.
    const __m128i other = _mm_andnot_si128(
        _mm_or_si128(digit, _mm_or_si128(blank, _mm_and_si128(point, point_here))), figure);
    const __m128i blank_behind_digit =
        _mm_andnot_si128(first, _mm_and_si128(figure, _mm_and_si128(blank, digit_before)));
    const __m128i bad_point = _mm_andnot_si128(_mm_and_si128(point, digit_before), point_here);
    const __m128i bad_decimal = _mm_andnot_si128(digit, decimal);
    faults = _mm_or_si128(faults, _mm_or_si128(_mm_or_si128(other, blank_behind_digit),
                                               _mm_or_si128(bad_point, bad_decimal)));
  }
  return _mm_movemask_epi8(faults) == 0;
#else
  static_cast<void>(record);
  return blocks_.empty();
#endif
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

void ExportedTexts::check_table_record(Record record, std::size_t number) const {
  const std::string_view bytes = record.bytes();
  for (const TextRuns::Run& run : texts_.runs()) {
    if (texts_.plain(bytes, run)) continue;
    for (std::size_t text = run.first; text <= run.last; ++text) {
      const std::size_t index = texts_.id(text);
      const TextFaultAt fault =
          first_gbk_fault(record.text(fields_[index]).bytes(), !codes_[index]);
      if (fault.fault != TextFault::kNone) refuse(record, number, index, fault);
    }
  }
  // One that is not so is looked at with the others, in the order of the fields.
  for (const std::size_t index : plain_figures(bytes) ? others_ : all_others_) {
    check_other_value(record, number, index);
  }
}

}  // namespace vemo
