/*
 * Turns the field names of an average into functions that work on records, looking the names up
 * once per schema instead of once per record.
 */
#include "common/average_wage.h"

#include <utility>
#include <vector>

namespace vemo {

std::function<Number(Record)> average_of(const Schema& schema, const AverageWage& names,
                                         int months) {
  // Wages of 120 (thousand yuan) for 2 persons over 12 months give 120 * 1000 / (2 * 12) = 5000.
  return [wages = schema.field(names.wages), persons = schema.field(names.persons),
          months](Record record) {
    return average_wage(record.number(wages), record.number(persons), months);
  };
}

RecordEdit store_averages(const Schema& schema, std::span<const AverageWage> averages, int months) {
  std::vector<RecordEdit> edits;
  for (const AverageWage& names : averages) {
    // The fields are captured by value, so the edit does not depend on `averages` staying alive.
    edits.push_back([field = schema.field(names.average),
                     average = average_of(schema, names, months)](RecordBuffer& record) {
      record.set(field, average(record));
    });
  }
  return in_turn(std::move(edits));
}

}  // namespace vemo
