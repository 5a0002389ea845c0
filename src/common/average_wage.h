#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "table/table_writer.h"

namespace vemo {

/// Yuan per person, and per month if `months` is given, from wages in thousand yuan. Exact, and 0
/// where there are no persons.
inline Number average_wage(const Number& wages, const Number& persons, int months = 1) {
  return persons == 0 ? Number() : wages * 1000 / (persons * months);
}

/// The fields of one average: where it is stored and what it is worked out from.
struct AverageWage {
  std::string_view average;
  std::string_view wages;
  std::string_view persons;
};

constexpr AverageWage kStaffAverages[] = {
    {"wa1", "w12", "w08"},  // all employed
    {"wa2", "w13", "w09"},  // on-post staff
    {"wa3", "w18", "w10"},  // dispatched workers
    {"wa4", "w19", "w11"},  // other employed
    {"wa5", "w68", "w67"},  // off-post staff
};

constexpr AverageWage kOccupationAverages[] = {
    {"wa86", "w81", "w76"},  // managers
    {"wa87", "w82", "w77"},  // professional and technical staff
    {"wa88", "w83", "w78"},  // clerks
    {"wa89", "w84", "w79"},  // commerce and service staff
    {"wa90", "w85", "w80"},  // production and transport operators
};

/// Works out the average of `names` for a record of `schema`, unrounded.
std::function<Number(Record)> average_of(const Schema& schema, const AverageWage& names,
                                         int months);

/// Stores `averages` in a record of `schema`, each rounded to the decimals of its field.
RecordEdit store_averages(const Schema& schema, std::span<const AverageWage> averages,
                          int months = 1);

}  // namespace vemo
