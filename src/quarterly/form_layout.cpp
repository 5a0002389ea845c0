#include "quarterly/form_layout.h"

#include <fmt/core.h>

#include "quarterly/tables.h"

namespace vemo {
namespace {

constexpr int kFigures = 44;

Fields numbered_fields(const Schema& schema, char letter, int first, int last) {
  Fields fields;
  for (int number = first; number <= last; ++number) {
    fields.push_back(schema.field(fmt::format("{}{}", letter, number)));
  }
  return fields;
}

}  // namespace

Gbk row_code(const Number& row) { return Gbk::of_bytes(fmt::format("{:>2}", row.str())); }

bool begins_with_economic_type(GbkView text) { return text.left(1) >= "1" && text.left(1) <= "5"; }

bool is_basic_row(GbkView a5) { return a5 == GbkView::of_bytes(kBasicFormRow); }

Fields figure_fields(const Schema& data) { return numbered_fields(data, 'd', 1, kFigures); }

Fields row_flags(const Schema& codes, RowRange rows) {
  return numbered_fields(codes, 'b', rows.first, rows.last);
}

}  // namespace vemo
