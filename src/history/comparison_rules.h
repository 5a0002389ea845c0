#pragma once

#include <string>
#include <string_view>

#include "common/rules.h"

// The kinds of rule on the joined table. A line is named plainly ("w01") and stands for its current
// and its compared value, which are the evidence unless the rule is about an average.

namespace vemo {

/// A pair of averages, and the headcount that decides whether they are compared.
struct AveragePair {
  std::string_view headcount;
  std::string_view current;
  std::string_view compared;
};

constexpr AveragePair kAllEmployed{"w01", "wa1", "wb1"};
constexpr AveragePair kOnPostStaff{"w05", "wa2", "wb2"};

/// The line is above `threshold` in either period and has changed by more than half.
Rule headcount_swing(std::string_view line, int threshold, std::string message);

/// The average wage of all employed has changed by more than `percent` in a unit whose current
/// headcount meets the condition `band`.
Rule banded_wage_swing(std::string_view band, int percent, std::string message);

/// The average has changed by more than half where there are more than 30 persons.
Rule monthly_wage_swing(const AveragePair& averages, std::string message);

/// Headcount, average headcount and wages are all just what they were.
Rule unchanged_figures(std::string message);

/// A total that runs from January has fallen, though there still are such persons.
Rule total_decrease(std::string_view headcount, std::string_view wages, std::string message);

Rule average_decrease(const AveragePair& averages, std::string message);

/// The monthly averages over `mon` months add up to less than the compared ones over `sq`.
Rule cumulative_average_decrease(const AveragePair& averages, int mon, int sq, std::string message);

}  // namespace vemo
