#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/office.h"

// What a summary should hold, worked out from the reported codes with nothing but plain integers.

namespace vemo {

/// Every record with all its fields, as the user reads them.
std::vector<Values> values_of(const Office& office, std::string_view table);

/// The sums of `figures`, a list of names, over `units`, joined by '|'.
std::string plain_sums(const std::vector<Values>& units, std::string_view figures);

/// The industry section of `unit`, from 1.
int section_of(const Values& unit);

/// Fills `table` with sample units of every group, row and origin, some of them still uncounted.
/// Returns them with w52 as a summary counts it.
std::vector<Values> fill_with_sample(const Office& office, std::string_view table,
                                     bool with_private_units);

struct ExpectedSummary {
  std::string_view figures;
  /// The groups in which a private unit counts. Without any it is like every other unit.
  std::vector<int> private_groups;
  std::string family = "ld/hbt";
};

/// Compares every figure of every summary table with the plain sum over `units`.
void expect_plain_sums(const Office& office, const std::vector<Values>& units,
                       const ExpectedSummary& expected);

}  // namespace vemo
