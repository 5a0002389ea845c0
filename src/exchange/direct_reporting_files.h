#pragma once

#include <string>
#include <string_view>

#include "table/delimited_text.h"

// The text files of the direct-reporting platform. Writer and reader go by the same list of fields.

namespace vemo {

struct DirectReportingFile {
  std::string_view stem;
  /// The name ends in the report period.
  bool periodic = false;
  std::string_view fields;

  std::string name(std::string_view period_suffix) const {
    return std::string(stem).append(periodic ? period_suffix : "").append(".txt");
  }

  /// Every line holds exactly the values of the list, and a file without lines holds no units.
  /// Each list begins with the unit code, which is never cut.
  constexpr LineRules rules() const {
    std::size_t count = 0;
    for (std::size_t at = 0; at < fields.size(); ++at) {
      if (fields[at] != ' ' && (at == 0 || fields[at - 1] == ' ')) ++count;
    }
    return {.values = count, .refuse_empty = true, .code_field = kUnitCode};
  }

  static constexpr std::string_view kUnitCode = "b01";
};

/// Form 101-1, of either report.
constexpr DirectReportingFile kLd1011{
    .stem = "LD1011",
    .fields =
        "b01 b02 no b001 b076 b07 addr b901 b902 b052 b606 b903 b904 b85 "
        "b033 zipcode b06 b19 b08 b12 b80 b211 dwfzr fr name tele b800 axe"};
static_assert(kLd1011.rules().values == 28);
static_assert(kLd1011.fields.starts_with(DirectReportingFile::kUnitCode));

/// Form QAN102-2.
constexpr DirectReportingFile kI102{
    .stem = "I102",
    .fields =
        "b01 b001 b0011 b02 addr zipcode b052 b07 b08 b06 b19 b80 b12 b85 "
        "w01 w02 w03 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 "
        "w66 w67 w68 w52 dwfzr1 fr1 name1 tele1 b8001"};
static_assert(kI102.rules().values == 42);
static_assert(kI102.fields.starts_with(DirectReportingFile::kUnitCode));

/// Form QAN202-2.
constexpr DirectReportingFile kI202{
    .stem = "I202",
    .periodic = true,
    .fields =
        "b01 b0011 b80 b06 b08 b07 b02 "
        "w01 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68 "
        "dwfzr1 fr1 name1 tele1 b8001 b001 axe"};
static_assert(kI202.rules().values == 30);
static_assert(kI202.fields.starts_with(DirectReportingFile::kUnitCode));

}  // namespace vemo
