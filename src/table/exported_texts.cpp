#include "table/exported_texts.h"

#include <fmt/core.h>

#include <algorithm>
#include <span>
#include <string>

#include "table/eight_bytes.h"
#include "table/sixty_four_bytes.h"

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

constexpr std::size_t kStretch = kSixtyFour;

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

/// Which of the sixty-four bytes of `data` from `at`, those within `size`, are digits, blanks and
/// points, one bit each.
struct FigureBits {
  std::uint64_t digits = 0;
  std::uint64_t blanks = 0;
  std::uint64_t points = 0;
};

/// Points are looked for only `with_points`.
FigureBits figure_bits_at(const char* data, std::size_t at, std::size_t size, bool with_points) {
  FigureBits bits;
#if defined(__SSE2__)
  if (size >= kBytesAtOnce) {
    // A digit, moved up by 46 (hex), is the only byte that then lies above 75 as a signed byte.
    const __m128i digit_lifted = _mm_set1_epi8(0x7F - '9');
    const __m128i lowest_lifted_digit = _mm_set1_epi8(0x7F - '9' + '0' - 1);
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i point = _mm_set1_epi8('.');
    look_at_sixty_four(data, at, size, [&](__m128i bytes, std::size_t skipped, std::size_t block) {
      bits.digits |= bits_of(_mm_cmpgt_epi8(_mm_add_epi8(bytes, digit_lifted), lowest_lifted_digit),
                             skipped, block);
      bits.blanks |= bits_of(_mm_cmpeq_epi8(bytes, blank), skipped, block);
      if (with_points) bits.points |= bits_of(_mm_cmpeq_epi8(bytes, point), skipped, block);
    });
    return bits;
  }
#endif
  for (std::size_t offset = at; offset < std::min(at + kStretch, size); ++offset) {
    const std::uint64_t bit = 1ULL << (offset - at);
    if (is_digit(data[offset])) bits.digits |= bit;
    if (data[offset] == ' ') bits.blanks |= bit;
    if (with_points && data[offset] == '.') bits.points |= bit;
  }
  return bits;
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
    : fields_(fields), refused_(refused), texts_(texts_of(fields), end_of(fields)) {
  codes_.reserve(fields.size());
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const Field& field = fields[index];
    const bool code = field.type == 'C' && names_field(codes, field.name);
    codes_.push_back(code);
    if (code && !unit_) unit_ = field;
    if (field.type == 'C' || field.width == 0) continue;
    all_others_.push_back(index);
    if (!looked_at_in_stretches(field)) {
      others_.push_back(index);
      continue;
    }
    const auto stretch_at = [&](std::size_t offset) -> FigureStretch& {
      const std::size_t start = offset / kStretch * kStretch;
      const auto found =
          std::find_if(stretches_.begin(), stretches_.end(),
                       [&](const FigureStretch& each) { return each.start == start; });
      if (found != stretches_.end()) return *found;
      return stretches_.emplace_back(FigureStretch{.start = start});
    };
    const auto mark = [&](std::uint64_t FigureStretch::*bits, std::size_t offset) {
      stretch_at(offset).*bits |= 1ULL << (offset % kStretch);
    };
    const std::size_t point = field.decimals > 0 ? field.offset + field.width - field.decimals - 1
                                                 : field.offset + field.width;
    mark(&FigureStretch::firsts, field.offset);
    for (std::size_t offset = field.offset; offset < field.offset + field.width; ++offset) {
      mark(&FigureStretch::figures, offset);
      if (offset == point) mark(&FigureStretch::points, offset);
      if (offset > point) mark(&FigureStretch::decimals, offset);
    }
  }
  std::sort(stretches_.begin(), stretches_.end(),
            [](const FigureStretch& a, const FigureStretch& b) { return a.start < b.start; });
  for (std::size_t at = 1; at < stretches_.size(); ++at) {
    stretches_[at].follows = stretches_[at - 1].start + kStretch == stretches_[at].start;
  }
}

bool ExportedTexts::plain_figures(std::string_view record) const {
  // Whether the last byte before this stretch was a digit.
  std::uint64_t digit_before = 0;
  for (const FigureStretch& stretch : stretches_) {
    const FigureBits bits =
        figure_bits_at(record.data(), stretch.start, record.size(), stretch.points != 0);
    const std::uint64_t after_digit = bits.digits << 1U | (stretch.follows ? digit_before : 0);
    digit_before = bits.digits >> (kStretch - 1);
    // A byte that is no digit, no blank and no point in its place; a blank behind a digit of its
    // own figure; a place of the point without a point behind a digit; a decimal that is no digit.
    const std::uint64_t faults =
        (stretch.figures & ~(bits.digits | bits.blanks | (bits.points & stretch.points))) |
        (stretch.figures & ~stretch.firsts & bits.blanks & after_digit) |
        (stretch.points & ~(bits.points & after_digit)) | (stretch.decimals & ~bits.digits);
    if (faults != 0) return false;
  }
  return true;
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
  // Most records are plain throughout, which one look at the whole record tells.
  for (const TextRuns::Run& run :
       texts_.all_plain(bytes) ? std::span<const TextRuns::Run>() : std::span(texts_.runs())) {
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
