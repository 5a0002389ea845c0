/*
 * Builds the four lists that tell which exports an import reads and which column fills which
 * field. Small helpers make runs of columns from pairs or line codes, and in_order() strings the
 * runs together. The order carries meaning: the first column must be the organisation code and
 * names the leading export, and a column's place here is its place in the joined table and in the
 * text file read back from it.
 */
#include "exchange/platform_mappings.h"

#include <fmt/core.h>

#include <initializer_list>
#include <utility>

#include "files/utf8.h"

namespace vemo {
namespace {

using Columns = std::vector<MappedColumn>;

// The value columns of a labour form. The annual forms have only the first.
constexpr int kFirst = 1;
// Used as the suffix of a column name, so these numbers must match the platform's naming.
constexpr int kCumulative = 2;

/// Pairs of a column and its field.
Columns items(std::string_view source,
              std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  // The source is kept as a view, so it must outlive the mapping; the literals passed in this file
  // do.
  Columns columns;
  for (const auto& [column, field] : pairs) {
    columns.push_back({source, std::string(column), std::string(field)});
  }
  return columns;
}

/// Lines of a labour form, by their codes: line 08 of the second value column is C08_2, for w08.
Columns lines(std::string_view source, std::string_view codes, int value_column = kFirst,
              const std::string& field_prefix = "w") {
  Columns columns;
  for (const std::string& code : words_of(codes)) {
    columns.push_back({source, fmt::format("C{}_{}", code, value_column), field_prefix + code});
  }
  return columns;
}

/// The platform cuts a form into two files where it sees fit.
Columns or_from(std::string_view other_source, Columns columns) {
  // Columns that do not pass through here keep an empty other_source and are looked for in one
  // export only. For example, C71_1 comes from I1021 if that export has it, and otherwise may come
  // from I1022.
  for (MappedColumn& column : columns) column.other_source = other_source;
  return columns;
}

Columns in_order(std::initializer_list<Columns> groups) {
  Columns columns;
  for (const Columns& group : groups) columns.insert(columns.end(), group.begin(), group.end());
  return columns;
}

// clang-format off
Columns basic_data(std::string_view source) {
  // A004 may already carry its extension here, as the telephone is changed on the way into the
  // staging table, before the join reads it.
  return items(source, {
      {"B1031B", "b076"}, {"B103B", "b07"},
      {"B0156", "addr"}, {"B0157", "b901"}, {"B0158", "b902"}, {"B015", "b052"},
      {"B0166", "b606"}, {"B0167", "b903"}, {"B0168", "b904"}, {"B016", "b85"},
      {"B201", "b033"}, {"B2037", "zipcode"},
      {"B205", "b06"}, {"B206", "b19"}, {"B207", "b08"}, {"B208", "b12"}, {"B209", "b80"},
      {"B211", "b211"},
      {"A001", "dwfzr"}, {"A002", "fr"}, {"A003", "name"}, {"A004", "tele"}, {"A005", "b800"}});
}

// Uses the same column names as basic_data() but fills a separate set of fields, so the
// signatories of the two forms do not overwrite each other. In the join these columns get the
// suffix _b.
Columns labour_signatories(std::string_view source) {
  return items(source, {
      {"A001", "dwfzr1"}, {"A002", "fr1"}, {"A003", "name1"}, {"A004", "tele1"},
      {"A005", "b8001"}});
}

/// The periodic labour form: headcounts at the end of the quarter, all else from January on.
Columns periodic_labour(std::string_view first_part, std::string_view second_part) {
  return in_order({
      lines(first_part, "01"),
      lines(second_part, "69"),
      lines(first_part, "05 06 07"),
      lines(first_part, "08 09 10 11 12 13 18 19", kCumulative),
      lines(second_part, "66"),
      lines(second_part, "67 68", kCumulative),
      lines(second_part, "96"),
      labour_signatories(first_part)});
}

}  // namespace

// C86_1 occurs twice: from I1022 it fills w86, and from I1021 it fills wa86 by way of the join
// column C86_1_b. I1021 has no telephone fix-up, so tele1 stays without an extension, unlike tele.
PlatformMapping annual_mapping() {
  return {
      .exports = {{.name = "LD1011", .telephone_fix_up = true}, {"LD1012"}, {"I1021"}, {"I1022"}},
      .columns = in_order({
          items("I1021", {{kPlatformKey, "b01"}}),
          items("LD1011", {{"b102", "b02"}, {"b109", "b109"}}),
          items("LD1012", {{"b302", "b001"}}),
          basic_data("LD1011"),
          lines("I1021", "01 02 03"),
          lines("I1022", "69"),
          lines("I1021", "05 06 07 08 09 10 11 12 13 14 15 16 17 18 19"),
          lines("I1022", "66 67 68 96"),
          labour_signatories("I1021"),
          or_from("I1022", lines("I1021", "71 72 73 74 75 76 77 78 79 80 81 82 83 84 85")),
          lines("I1022", "86 87 88 89 90"),  // persons by education
          or_from("I1022", lines("I1021", "20 21 22 23")),
          lines("I1021", "86 87 88 89 90", kFirst, "wa"),  // average wages by occupation
          or_from("I1022", items("I1021", {{"B51", "w51"}, {"B49", "w49"}, {"B50", "w50"}}))})};
}

PlatformMapping periodic_mapping() {
  return {
      .exports = {{.name = "LD2011", .telephone_fix_up = true}, {"LD2012"},
                  {.name = "I2021", .telephone_fix_up = true}, {"I2022"}},
      .columns = in_order({
          items("I2021", {{kPlatformKey, "b01"}}),
          items("LD2011", {{"b102", "b02"}}),
          items("LD2012", {{"b302", "b001"}}),
          basic_data("LD2011"),
          periodic_labour("I2021", "I2022"),
          lines("I2021", "20 21 22 23", kCumulative),
          items("I2021", {{"Z49", "w49"}, {"Z50", "w50"}, {"Z51", "w51"}})})};
}

// The labour form leads and itself gives the unit's name and b109. Every line comes from one file,
// so no column needs a second source.
PlatformMapping municipal_annual_mapping() {
  return {
      .exports = {{.name = "I1011a", .telephone_fix_up = true}, {"I1022a"}},
      .columns = in_order({
          items("I1022a", {{kPlatformKey, "b01"}, {"TYSHXYDM", "b109"}, {"dwmc", "b02"}}),
          items("I1011a", {{"b302", "b001"}}),
          basic_data("I1011a"),
          lines("I1022a", "01 02 03 69 05 06 07 86 87 88 89 90"),
          lines("I1022a", "08 09 10 11 12 13 14 15 16 17 18 19 66 67 68 96"),
          items("I1022a", {{"Z52", "w52"}}),
          labour_signatories("I1022a")})};
}

// One export stands for both parts of the periodic form, so two files are enough.
PlatformMapping municipal_periodic_mapping() {
  return {
      .exports = {{.name = "I1011a", .telephone_fix_up = true}, {"I2022a"}},
      .columns = in_order({
          items("I2022a", {{kPlatformKey, "b01"}, {"dwmc", "b02"}}),
          items("I1011a", {{"b302", "b001"}}),
          basic_data("I1011a"),
          periodic_labour("I2022a", "I2022a")})};
}
// clang-format on

}  // namespace vemo
