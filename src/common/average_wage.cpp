#include "common/average_wage.h"

#include <utility>
#include <vector>

namespace vemo {

RecordEdit store_averages(const Schema& schema, std::span<const AverageWage> averages, int months) {
  struct Resolved {
    Field average;
    Field wages;
    Field persons;
  };
  std::vector<Resolved> all;
  for (const AverageWage& names : averages) {
    all.push_back(
        {schema.field(names.average), schema.field(names.wages), schema.field(names.persons)});
  }
  return [all = std::move(all), months](RecordBuffer& record) {
    for (const Resolved& fields : all) {
      record.set(fields.average,
                 average_wage(record.number(fields.wages), record.number(fields.persons), months));
    }
  };
}

}  // namespace vemo
