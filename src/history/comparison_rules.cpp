/*
 * Builds the condition texts that are run on the joined table, each with its message and the two
 * expressions that serve as evidence. The percentage checks go through swing, while the checks for
 * a fall compare totals or averages directly. Changes are tested by multiplication, so no
 * condition divides by a compared value that may be zero.
 */
#include "history/comparison_rules.h"

#include <fmt/core.h>

#include <utility>

namespace vemo {
namespace {

std::string current(std::string_view line) { return fmt::format("{}_a", line); }
std::string compared(std::string_view line) { return fmt::format("{}_b", line); }

/// Doubts a `z` that is more than `percent` off `y` in a unit that meets the condition `scope`.
Rule swing(std::string_view scope, std::string_view z, std::string_view y, int percent,
           std::string message) {
  // The brackets round the scope matter, as headcount_swing passes one with `or` in it. With 50
  // percent and a compared value of 60, 91 is doubted (9100>9000) but 90 is not.
  return {fmt::format("({0}) and (100*{1}>{3}*{2} or 100*{1}<{4}*{2})", scope, z, y, 100 + percent,
                      100 - percent),
          std::move(message), std::string(z), std::string(y)};
}

}  // namespace

Rule headcount_swing(std::string_view line, int threshold, std::string message) {
  return swing(fmt::format("{0}_a>{1} or {0}_b>{1}", line, threshold), current(line),
               compared(line), 50, std::move(message));
}

Rule banded_wage_swing(std::string_view band, int percent, std::string message) {
  return swing(band, kAllEmployed.current, kAllEmployed.compared, percent, std::move(message));
}

Rule monthly_wage_swing(const AveragePair& averages, std::string message) {
  return swing(current(averages.headcount) + ">30", averages.current, averages.compared, 50,
               std::move(message));
}

Rule unchanged_figures(std::string message) {
  // Without `w01_a>0`, units that are at zero in both periods would count as unchanged.
  return {"w01_a>0 and w01_a=w01_b and w08_a=w08_b and w12_a=w12_b", std::move(message), "w01_a",
          "w01_b"};
}

Rule total_decrease(std::string_view headcount, std::string_view wages, std::string message) {
  return {fmt::format("{0}_a>0 and {1}_a<{1}_b", headcount, wages), std::move(message),
          current(wages), compared(wages)};
}

Rule average_decrease(const AveragePair& averages, std::string message) {
  return cumulative_average_decrease(averages, 1, 1, std::move(message));
}

Rule cumulative_average_decrease(const AveragePair& averages, int mon, int sq,
                                 std::string message) {
  // With mon 6 and sq 3, a current 4000 against 8500 is doubted, as 24000<25500.
  return {fmt::format("{}_a>0 and {}*{}<{}*{}", averages.headcount, averages.current, mon,
                      averages.compared, sq),
          std::move(message), std::string(averages.current), std::string(averages.compared)};
}

}  // namespace vemo
