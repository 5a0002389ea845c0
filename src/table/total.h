#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "table/record.h"

namespace vemo {

/// Adds the value of each of `fields` in `record` to its place in `sums`.
inline void add_figures(Record record, const Fields& fields, std::vector<Number>& sums) {
  for (std::size_t i = 0; i < fields.size(); ++i) sums[i] += record.number(fields[i]);
}

/// The exact sum of each of `fields` over `records`.
std::vector<Number> sums_of(std::span<const Record> records, const Fields& fields);

/// `records` cut into its runs of adjacent records with equal `key`. Without key fields all
/// records are one run.
std::vector<std::span<const Record>> runs_of(const Records& records, const Fields& key);

/// One record for each run of `records`: the fields of `summed` hold the run's sums, all others
/// the values of its first record. A sum too wide for its field is an error.
RecordBuffers total(const Records& records, const Fields& key, const Fields& summed);

/// Totals records by key as they pass by, so that they need be neither kept nor sorted.
class TotalsByKey {
 public:
  struct Group {
    RecordBuffer first;
    std::vector<Number> sums;
  };

  TotalsByKey(Fields key, Fields summed) : key_(std::move(key)), summed_(std::move(summed)) {}

  void add(Record record);
  /// In the order in which their keys first occurred.
  const std::vector<Group>& groups() const { return groups_; }
  /// What total() gives for the added records once they are sorted by the key.
  RecordBuffers totals() const;

 private:
  Fields key_;
  Fields summed_;
  std::vector<Group> groups_;
  std::map<std::string, std::size_t> index_of_;
};

/// `schema` with those of `fields` widened that could not hold their value of `values`. A work
/// table of totals takes this layout, so that no sum is refused on its way to the result.
Schema with_room_for(const Schema& schema, const Fields& fields, const std::vector<Number>& values);

/// `schema` with `field` widened if it could not hold the value of each of `records`.
Schema with_room_for_all(const Schema& schema, const Field& field, const Records& records,
                         const std::function<Number(Record)>& value_of);

}  // namespace vemo
