#pragma once

#include <string>

#include "table/number.h"
#include "table/record.h"

// The rows and columns of form I202.

namespace vemo {

/// Some rows of a composite form or a summary group, both ends included.
struct RowRange {
  int first;
  int last;

  bool contains(const Number& row) const { return row >= first && row <= last; }
};

constexpr RowRange kAllRows{1, 26};
constexpr RowRange kTotalRow{1, 1};
constexpr RowRange kCategoryRows{2, 6};
constexpr RowRange kIndustryRows{7, 26};

/// A form number is the economic type followed by a code of this width.
constexpr std::size_t kUnitCodeWidth = 9;

/// The kinds of form, as a0 of the code table holds them.
constexpr GbkView kBasicForm = "1";
constexpr GbkView kCompositeForm = "2";

/// A row as the tables hold it: right-aligned in two characters, so that " 9" sorts before "10".
Gbk row_code(const Number& row);

/// The number that a code begins with, 0 if it begins with none.
inline Number value_of(GbkView code) { return Number::parse_leading(code.bytes()); }

/// Whether `text` begins with one of the five economic types, as a form number must.
bool begins_with_economic_type(GbkView text);

/// Whether a record with the row `a5` is the one record of a basic form.
bool is_basic_row(GbkView a5);

/// The names d1 to d`last`, as a list with a blank at either end.
std::string figures_up_to(int last);

/// d1 to d44.
Fields figure_fields(const Schema& data);

/// The fields of the code table that say whether a composite form carries each of `rows`.
Fields row_flags(const Schema& codes, RowRange rows = kAllRows);

}  // namespace vemo
