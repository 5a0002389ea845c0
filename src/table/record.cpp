/*
 * Turns the stored bytes of fields into exact numbers and display text, and texts and numbers back
 * into stored bytes. Reading covers what the short cut in Record::number() leaves over: binary
 * types and less usual digits. In writing, a text for a numeric field is parsed and handed to the
 * set() that takes a Number; the bytes are then laid down by place(), which pads with blanks, or
 * by set_stored(), which copies the full width. Conversions and checks come before bytes_ is
 * touched, so a set() that throws leaves the record as it was.
 */
#include "table/record.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "files/error.h"
#include "table/little_endian.h"

namespace vemo {
namespace {

constexpr std::size_t kDateDigits = 8;
// Reading divides by this and writing multiplies by it, so both must use the same value.
constexpr int kCurrencyScale = 10'000;
/// Enough for the shortest form of any double, as "-2.2250738585072014e-308".
constexpr std::size_t kLongestDouble = 32;

std::string place_of(const Field& field, std::size_t position = 0) {
  if (position == 0) return fmt::format("{}的字段{}", field.file, field.name);
  return fmt::format("{}第{}条记录的字段{}", field.file, position, field.name);
}

/// A field of `record`: by its unit's code where the table has one and the code can be shown as
/// it is, else by the record's place.
std::string place_of(const Field& field, std::string_view record, std::size_t position) {
  // The bounds check keeps substr() from throwing while an error is being put together, should the
  // record be shorter than the unit field's end.
  if (field.unit_width > 0 && field.unit_offset + field.unit_width <= record.size()) {
    const GbkView code =
        GbkView::of_bytes(record.substr(field.unit_offset, field.unit_width)).trimmed();
    const bool shown_as_it_is =
        !code.blank() && first_non_gbk_byte(code.bytes()) == std::string_view::npos &&
        std::none_of(code.bytes().begin(), code.bytes().end(), [](char byte) {
          return static_cast<unsigned char>(byte) < ' ' || byte == 0x7F;
        });
    if (shown_as_it_is) {
      return fmt::format("{}中单位{}的字段{}", field.file, code.utf8(), field.name);
    }
  }
  return place_of(field, position);
}

Error not_a(std::string_view kind, GbkView text, const std::string& place) {
  return {Fault::kBadValue, fmt::format("{}：“{}”不是{}", place, text.trimmed().utf8(), kind)};
}

Error too_large(std::string_view number, const std::string& place) {
  return {Fault::kNumberTooWide,
          fmt::format("{}：{}太大，超出了本程序能存放的范围", place, number)};
}

/// The error for a value that Number::parse() refused.
Error not_a_number(GbkView text, const std::string& place) {
  // Splits refused text in two: a real number that is only too big becomes kNumberTooWide,
  // anything else kBadValue.
  if (Number::too_large(text.bytes())) return too_large(text.trimmed().utf8(), place);
  return not_a("数字", text, place);
}

}  // namespace

Number Record::binary_number(const Field& field) const {
  // The schema has made sure of the widths, and the processor is little-endian (eight_bytes.h).
  const char* bytes = stored(field).data();
  if (field.type == 'I') {
    std::int32_t whole = 0;
    std::memcpy(&whole, bytes, sizeof(whole));
    return whole;
  }
  if (field.type == 'Y') {
    std::int64_t ten_thousandths = 0;
    std::memcpy(&ten_thousandths, bytes, sizeof(ten_thousandths));
    // The division is exact, as Number keeps a fraction: a stored 12345 reads as 1.2345.
    return Number(ten_thousandths) / kCurrencyScale;
  }
  // The shortest decimal that reads back as the same double is what its writer meant.
  double value = 0;
  std::memcpy(&value, bytes, sizeof(value));
  // Infinity and NaN have no decimal form, so they must be caught before to_chars() spells them
  // out as words.
  if (!std::isfinite(value)) {
    throw Error(Fault::kBadValue,
                fmt::format("{}：不是有限的数", place_of(field, bytes_, position_)));
  }
  std::array<char, kLongestDouble> digits{};
  const std::to_chars_result written =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const std::string_view shortest(digits.data(),
                                  static_cast<std::size_t>(written.ptr - digits.data()));
  // A stored double 0.1 becomes the text "0.1" and so exactly one tenth, without the binary
  // remainder that a direct conversion would carry along.
  const std::optional<Number> number = Number::parse(shortest);
  if (!number) throw too_large(shortest, place_of(field, bytes_, position_));
  return *number;
}

Number Record::unusual_number(const Field& field) const {
  // text() has taken off the trailing blanks, so a blank field is empty after the loop. The
  // asterisk test holds for an empty view too, and "" and "***" both give 0, while "12*" goes on
  // to parse().
  std::string_view value = text(field).bytes();
  while (value.starts_with(' ') || value.starts_with('\0')) value.remove_prefix(1);
  // Some producers fill a figure that does not fit with asterisks.
  if (value.find_first_not_of('*') == std::string_view::npos) return 0;
  const std::optional<Number> number = Number::parse(value);
  if (!number) throw not_a_number(text(field), place_of(field, bytes_, position_));
  return *number;
}

std::string Record::display(const Field& field) const {
  return field.numeric() ? number(field).str(field.decimals) : text(field).utf8();
}

// Blanks are right for texts and for the deletion mark in the first byte, which counts only as
// '*'. Numeric fields need a real 0, since blanks in a binary field would read as some other
// number.
RecordBuffer::RecordBuffer(const Schema& schema) : bytes_(schema.record_size(), ' ') {
  for (const Field& field : schema.fields()) {
    if (field.numeric()) set(field, 0);
  }
}

void RecordBuffer::set(const Field& field, GbkView text) {
  if (field.numeric()) {
    const std::optional<Number> number = text.blank() ? Number() : Number::parse(text.bytes());
    if (!number) throw not_a_number(text, place_of(field));
    set(field, *number);
  } else if (field.type == 'D' && !text.blank()) {
    set_date(field, text);
  } else {
    // Blank dates come here as well and fill the field with blanks.
    place(field, text.left(field.width).bytes(), 0);
  }
}

void RecordBuffer::set(const Field& field, const Number& number) {
  if (field.binary()) return set_binary(field, number);
  std::string digits = number.str(field.decimals);
  // A field such as N 3.2 has room for its decimals only without the leading zero.
  if (digits.size() > field.width && digits.starts_with("0.")) digits.erase(0, 1);
  // Tested after rounding, which can add a digit: 999.6 without decimals becomes "1000" and no
  // longer fits a width of 3. The subtraction below relies on this test, as it would wrap around
  // for longer digits.
  if (digits.size() > field.width) {
    throw Error(Fault::kNumberTooWide,
                fmt::format("{}只有{}位，放不下{}", place_of(field), field.width, digits));
  }
  // Numbers stand at the right, so "12.50" in a width of 8 gets an indent of 3; in a text field
  // they start at the left.
  place(field, digits, field.numeric() ? field.width - digits.size() : 0);
}

void RecordBuffer::set_binary(const Field& field, const Number& number) {
  std::string bytes;
  if (field.type == 'B') {
    const double value = number.rounded(field.decimals).approximate();
    bytes.resize(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
  } else {
    const bool currency = field.type == 'Y';
    // whole() rounds and throws beyond 64 bits, which is why currency needs no range check of its
    // own: 1.23456 is stored as 12346.
    const std::int64_t whole = (currency ? number * kCurrencyScale : number).whole();
    const bool fits = currency || (whole >= std::numeric_limits<std::int32_t>::min() &&
                                   whole <= std::numeric_limits<std::int32_t>::max());
    if (!fits) {
      throw Error(Fault::kNumberTooWide,
                  fmt::format("{}是4字节整数，放不下{}", place_of(field), number.str()));
    }
    bytes = little_endian(static_cast<std::uint64_t>(whole), field.width);
  }
  // Copies field.width bytes, so `bytes` must be at least that long; for a double this means a
  // width of no more than 8.
  set_stored(field, bytes);
}

void RecordBuffer::set_date(const Field& field, GbkView text) {
  std::string digits(text.bytes());
  // Separators of whatever kind drop out: "2024-03-05" becomes "20240305", but "2024-3-5" leaves
  // six digits and is refused.
  std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
  if (digits.size() != kDateDigits || field.width < kDateDigits) {
    throw not_a("日期", text, place_of(field));
  }
  place(field, digits, 0);
}

// The caller makes sure that indent and bytes together fit the width. The bytes are moved before
// the blanks are filled in, because they may lie in this very field and the filling would wipe
// them out.
void RecordBuffer::place(const Field& field, std::string_view bytes, std::size_t indent) {
  char* start = bytes_.data() + field.offset;
  if (!bytes.empty()) std::memmove(start + indent, bytes.data(), bytes.size());
  std::fill(start, start + indent, ' ');
  std::fill(start + indent + bytes.size(), start + field.width, ' ');
}

}  // namespace vemo
