#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

// Indexes are worked out in memory when a command wants them, so none can go stale.

namespace vemo {

/// The values of `key` joined, each padded to its width. Keys of one layout compare as their
/// records are ordered.
std::string key_of(Record record, const Fields& key);

/// `records` in ascending order of the text fields of `key`. Equal keys keep their order.
Records sorted(const Records& records, const Fields& key);
/// The same for a whole table, by a list of field names.
inline Records sorted(const Table& table, std::string_view key) {
  return sorted(table.records(), table.fields(key));
}
Records sorted(Table&&, std::string_view) = delete;

/// The records for which `wanted` holds, in their order.
template <class Predicate>
Records selected(Records records, Predicate wanted) {
  auto kept = records.begin();
  for_each_record(records, [&](Record record) {
    if (wanted(record)) *kept++ = record;
  });
  records.erase(kept, records.end());
  return records;
}

/// Finds records by the whole value of one text field, trailing blanks aside.
class Lookup {
 public:
  Lookup(Records records, const Field& field);
  Lookup(const Table& table, std::string_view field)
      : Lookup(table.records(), table.field(field)) {}
  Lookup(Table&&, std::string_view) = delete;

  bool contains(GbkView value) const { return first(value).has_value(); }
  std::optional<Record> first(GbkView value) const;
  /// In the order in which they were given.
  Records all(GbkView value) const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  /// The first record with some value.
  struct Bucket {
    std::size_t hash = 0;
    std::size_t index = kNone;
  };

  /// The bucket of a value, or the free one where it belongs. `value()` is called only to compare.
  template <class Value>
  std::size_t bucket_of(std::size_t hash, Value value) const;
  std::size_t first_index(GbkView value) const;

  Records records_;
  Field field_;
  /// At most half are in use, and a value lies in the first free one from its hash on.
  std::vector<Bucket> buckets_;
  /// For each record, the next with the same value.
  std::vector<std::size_t> next_;
};

}  // namespace vemo
