/*
 * Sums number fields over records with equal keys, by two routes. total() cuts ordered records
 * into runs and sums each one, while TotalsByKey takes records in any order and keeps a group per
 * key. Both build their rows with total_record(), and the last two functions widen a layout so
 * that such figures fit.
 */
#include "table/total.h"

#include <algorithm>

#include "table/order.h"

namespace vemo {
namespace {

RecordBuffer total_record(Record first, const Fields& summed, const std::vector<Number>& sums) {
  RecordBuffer row(Record(first.bytes()));
  for (std::size_t i = 0; i < summed.size(); ++i) row.set(summed[i], sums[i]);
  return row;
}

}  // namespace

std::vector<Number> sums_of(std::span<const Record> records, const Fields& fields) {
  std::vector<Number> sums(fields.size());
  for (const Record record : records) add_figures(record, fields, sums);
  return sums;
}

// Only neighbours are compared, so keys A A B A give three runs. The spans point into `records`,
// which must outlive them.
std::vector<std::span<const Record>> runs_of(const Records& records, const Fields& key) {
  std::vector<std::span<const Record>> runs;
  for (auto first = records.begin(); first != records.end();) {
    // The search starts at `first`, which equals itself, so a run is never empty and the loop
    // moves on.
    const auto end = std::find_if(first, records.end(), [&](Record record) {
      return std::any_of(key.begin(), key.end(), [&](const Field& field) {
        return record.text(field) != first->text(field);
      });
    });
    runs.emplace_back(first, end);
    first = end;
  }
  return runs;
}

RecordBuffers total(const Records& records, const Fields& key, const Fields& summed) {
  RecordBuffers totals;
  for (const std::span<const Record> run : runs_of(records, key)) {
    totals.push_back(total_record(run.front(), summed, sums_of(run, summed)));
  }
  return totals;
}

void TotalsByKey::add(Record record) {
  // The size is read before the push, so a new key gets the index that its group is about to take.
  const auto [entry, is_new] = index_of_.try_emplace(key_of(record, key_), groups_.size());
  if (is_new) groups_.push_back({RecordBuffer(record), std::vector<Number>(summed_.size())});
  add_figures(record, summed_, groups_[entry->second].sums);
}

RecordBuffers TotalsByKey::totals() const {
  RecordBuffers totals;
  // Walking the map rather than groups_ puts the rows in key order.
  for (const auto& [key, index] : index_of_) {
    totals.push_back(total_record(groups_[index].first, summed_, groups_[index].sums));
  }
  return totals;
}

Schema with_room_for(const Schema& schema, const Fields& fields,
                     const std::vector<Number>& values) {
  Fields roomy = schema.stored_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (Field& field : roomy) {
      if (field.name != fields[i].name) continue;
      field.width = std::max(field.width, values[i].str(field.decimals).size());
    }
  }
  return {schema.file(), roomy};
}

Schema with_room_for_all(const Schema& schema, const Field& field, const Records& records,
                         const std::function<Number(Record)>& value_of) {
  Number least;
  Number greatest;
  for (const Record record : records) {
    const Number value = value_of(record);
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
  // The field is listed twice to measure both ends, as the least can be the longer: -100 takes
  // four characters, 99 two.
  return with_room_for(schema, {field, field}, {least, greatest});
}

}  // namespace vemo
