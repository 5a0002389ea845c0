#pragma once

#include <string_view>

namespace vemo {

/// The figures of form I202: one record for each form number a1 and row a5.
constexpr std::string_view kI202Data = "lz/ld1";
/// The code table: one record for each form number a1.
constexpr std::string_view kI202Codes = "lz/ld3";
/// One record: the summary's range condition and the thresholds of the other-relations audit.
constexpr std::string_view kI202Settings = "lz/ldcs";
constexpr std::string_view kI202Errors = "lz/ldcc";
/// The totals by group a2 and row a5, of which groups 1 to 5 go to the office above.
constexpr std::string_view kI202Summary = "lz/ldjg1";
constexpr std::string_view kI202SummaryPrint = "lz/jg1";
/// Remade by the record-set audit and by the summary, each in a layout of its own.
constexpr std::string_view kI202Scratch = "lz/mn";

/// The fields that identify a record of the data table, and order it.
constexpr std::string_view kI202DataKey = "a1 a5";

/// The row of a basic form's one record. Composite forms and the summary have rows " 1" to "26".
constexpr std::string_view kBasicFormRow = "99";

}  // namespace vemo
