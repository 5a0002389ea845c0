#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace vemo {

/// A group of units with a summary table of its own.
struct UnitGroup {
  int number;
  std::string_view label;
  /// The work tables whose rows it adds up.
  std::string_view parts;

  std::string print_code() const { return fmt::format("{:02}", number - 2); }
  /// `family` is "ld/hbt" or "ld/ghbt".
  std::string working_table(std::string_view family) const {
    return fmt::format("{}{}", family, number);
  }
  std::string summary_table(std::string_view family) const { return working_table(family) + "a"; }
};

constexpr UnitGroup kPrivateGroup{13, "私    营", "ld/vemoz12"};

/// The groups that every summary has.
constexpr UnitGroup kUnitGroups[] = {
    {3, "国有中央", "ld/vemoz3"},
    {4, "国有地方", "ld/vemoz4"},
    {5, "集体", "ld/vemoz5"},
    {6, "其他中央", "ld/vemoz6"},
    {7, "其他地方", "ld/vemoz7"},
    {8, "国有", "ld/vemoz3 ld/vemoz4"},
    {9, "其他", "ld/vemoz6 ld/vemoz7"},
    {10, "全部", "ld/vemoz3 ld/vemoz4 ld/vemoz5 ld/vemoz6 ld/vemoz7"},
    {11, "国有联营", "ld/vemoz10"},
    {12, "国有独资", "ld/vemoz11"},
};

/// With or without that of the private units.
inline std::vector<UnitGroup> unit_groups(bool with_private) {
  std::vector<UnitGroup> groups(std::begin(kUnitGroups), std::end(kUnitGroups));
  if (with_private) groups.push_back(kPrivateGroup);
  return groups;
}

}  // namespace vemo
