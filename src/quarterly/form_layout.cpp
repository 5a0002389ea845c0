/*
 * Turns row and figure numbers into the codes, field names and field lists by which the tables
 * know them, and tests texts for the classes of form.
 */
#include "quarterly/form_layout.h"

#include <fmt/core.h>

#include "quarterly/tables.h"

namespace vemo {

Gbk row_code(const Number& row) { return Gbk::of_bytes(fmt::format("{:>2}", row.str())); }

bool begins_with_economic_type(GbkView text) { return text.left(1) >= "1" && text.left(1) <= "5"; }

bool is_basic_row(GbkView a5) { return a5 == GbkView::of_bytes(kBasicFormRow); }

// For 2 this gives " d1 d2 "; the blanks keep a search for " d1 " from hitting d10.
std::string figures_up_to(int last) {
  std::string names = " ";
  for (int figure = 1; figure <= last; ++figure) names += fmt::format("d{} ", figure);
  return names;
}

Fields figure_fields(const Schema& data) { return data.fields(figures_up_to(44)); }

Fields row_flags(const Schema& codes, RowRange rows) {
  Fields flags;
  for (int row = rows.first; row <= rows.last; ++row) {
    flags.push_back(codes.field(fmt::format("b{}", row)));
  }
  return flags;
}

}  // namespace vemo
