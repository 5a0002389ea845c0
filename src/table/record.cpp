#include "table/record.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "table/error.h"

namespace vemo {
namespace {

constexpr std::size_t kDateDigits = 8;

std::string place_of(const Field& field, std::size_t position = 0) {
  if (position == 0) return fmt::format("{}的字段{}", field.file, field.name);
  return fmt::format("{}第{}条记录的字段{}", field.file, position, field.name);
}

Error not_a(std::string_view kind, GbkView text, const std::string& place) {
  return {Fault::kBadValue, fmt::format("{}：“{}”不是{}", place, text.trimmed().utf8(), kind)};
}

}  // namespace

Number Record::unusual_number(const Field& field) const {
  std::string_view value = text(field).bytes();
  while (value.starts_with(' ') || value.starts_with('\0')) value.remove_prefix(1);
  if (value.empty() || value.starts_with('*')) return 0;
  const std::optional<Number> number = Number::parse(value);
  if (!number) throw not_a("数字", text(field), place_of(field, position_));
  return *number;
}

std::string Record::display(const Field& field) const {
  return field.numeric() ? number(field).str(field.decimals) : text(field).utf8();
}

RecordBuffer::RecordBuffer(const Schema& schema) : bytes_(schema.record_size(), ' ') {
  for (const Field& field : schema.fields()) {
    if (field.numeric()) set(field, 0);
  }
}

void RecordBuffer::set(const Field& field, GbkView text) {
  if (field.numeric()) {
    const std::optional<Number> number = text.blank() ? Number() : Number::parse(text.bytes());
    if (!number) throw not_a("数字", text, place_of(field));
    set(field, *number);
  } else if (field.type == 'D' && !text.blank()) {
    set_date(field, text);
  } else {
    place(field, text.left(field.width).bytes(), 0);
  }
}

void RecordBuffer::set(const Field& field, const Number& number) {
  std::string digits = number.str(field.decimals);
  // A field such as N 3.2 has room for its decimals only without the leading zero.
  if (digits.size() > field.width && digits.starts_with("0.")) digits.erase(0, 1);
  if (digits.size() > field.width) {
    throw Error(Fault::kNumberTooWide,
                fmt::format("{}只有{}位，放不下{}", place_of(field), field.width, digits));
  }
  place(field, digits, field.numeric() ? field.width - digits.size() : 0);
}

void RecordBuffer::set_stored(const Field& field, std::string_view bytes) {
  std::memmove(bytes_.data() + field.offset, bytes.data(), field.width);
}

void RecordBuffer::set_date(const Field& field, GbkView text) {
  std::string digits(text.bytes());
  std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
  if (digits.size() != kDateDigits || field.width < kDateDigits) {
    throw not_a("日期", text, place_of(field));
  }
  place(field, digits, 0);
}

void RecordBuffer::place(const Field& field, std::string_view bytes, std::size_t indent) {
  char* start = bytes_.data() + field.offset;
  if (!bytes.empty()) std::memmove(start + indent, bytes.data(), bytes.size());
  std::fill(start, start + indent, ' ');
  std::fill(start + indent + bytes.size(), start + field.width, ' ');
}

}  // namespace vemo
