/*
 * Lays out the fields of a record and looks them up by name. The constructor keeps two lists: the
 * stored fields, which together cover the record after its deletion mark, and the readable ones
 * among them, from which lookups answer. Lookups by name return copies, so name_records_by_unit()
 * reaches only fields fetched after it.
 */
#include "table/schema.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "files/error.h"
#include "files/utf8.h"

namespace vemo {

namespace {

constexpr std::size_t kBinaryIntegerWidth = 4;
constexpr std::size_t kBinaryWideWidth = 8;

// The binary types count only at the width their values are decoded from: an 'I' of width 8 is not
// readable, nor a 'B' of width 4.
bool is_readable(const Field& field) {
  constexpr std::string_view kTextTypes = "CNFDL";
  if (kTextTypes.find(field.type) != std::string_view::npos) return true;
  if (field.type == 'I') return field.width == kBinaryIntegerWidth;
  return field.binary() && field.width == kBinaryWideWidth;
}

}  // namespace

Schema::Schema(std::string file, Fields fields)
    : file_(std::move(file)), stored_fields_(std::move(fields)) {
  for (Field& field : stored_fields_) {
    field.name = lower_case(field.name);
    // The size starts at 1 for the deletion mark, so widths 3 and 10 give offsets 1 and 4 and a
    // size of 14. Unreadable fields advance it too, or those after them would shift.
    field.offset = record_size_;
    field.file = file_;
    record_size_ += field.width;
    if (is_readable(field)) fields_.push_back(field);
  }
}

void Schema::name_records_by_unit() {
  // The order is the preference: a1 serves only where no b01 of type 'C' exists.
  for (const std::string_view name : {"b01", "a1"}) {
    const auto code = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
      return field.name == name && field.type == 'C';
    });
    if (code == fields_.end()) continue;
    const std::size_t offset = code->offset;
    const std::size_t width = code->width;
    for (Fields* all : {&fields_, &stored_fields_}) {
      for (Field& field : *all) {
        field.unit_offset = offset;
        field.unit_width = width;
      }
    }
    return;
  }
}

std::optional<Field> Schema::find(std::string_view name) const {
  const std::string wanted = lower_case(name);
  for (const Field& field : fields_) {
    if (field.name == wanted) return field;
  }
  // Stored fields are few, and an unreadable one is rarer still: this costs a command nothing.
  for (const Field& field : stored_fields_) {
    // Reached only by a name that is not among the readable fields, so a match here is an
    // unreadable one.
    if (field.name == wanted) {
      throw Error(Fault::kBadValue, fmt::format("{}的字段{}是{}型（宽{}），本程序不能读取", file_,
                                                name, field.type, field.width));
    }
  }
  return std::nullopt;
}

Field Schema::field(std::string_view name) const {
  std::optional<Field> found = find(name);
  if (!found) throw Error(Fault::kFieldMissing, fmt::format("{}中没有字段{}", file_, name));
  return *std::move(found);
}

Fields Schema::fields(std::string_view names) const {
  Fields named;
  for (const std::string& name : words_of(names)) named.push_back(field(name));
  return named;
}

Fields Schema::numeric_fields() const {
  Fields numeric = fields_;
  std::erase_if(numeric, [](const Field& field) { return !field.numeric(); });
  return numeric;
}

}  // namespace vemo
