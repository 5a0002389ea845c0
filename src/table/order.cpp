#include "table/order.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace vemo {
namespace {

void append_key(std::string& keys, Record record, const Fields& key) {
  for (const Field& field : key) {
    const std::string_view value = record.text(field).bytes();
    keys.append(value).append(field.width - value.size(), ' ');
  }
}

}  // namespace

std::string key_of(Record record, const Fields& key) {
  std::string joined;
  append_key(joined, record, key);
  return joined;
}

Records sorted(const Records& records, const Fields& key) {
  if (records.empty()) return {};
  // The keys are gathered side by side first, so that sorting does not roam the whole file.
  std::string keys;
  for (const Record record : records) append_key(keys, record, key);
  const std::size_t width = keys.size() / records.size();

  std::vector<std::size_t> order(records.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::memcmp(keys.data() + a * width, keys.data() + b * width, width) < 0;
  });

  Records result;
  result.reserve(records.size());
  for (const std::size_t index : order) result.push_back(records[index]);
  return result;
}

Lookup::Lookup(Records records, const Field& field)
    : records_(std::move(records)), next_(records_.size(), kNone) {
  first_.reserve(records_.size());
  for (std::size_t index = records_.size(); index-- > 0;) {
    const auto [entry, is_new] = first_.try_emplace(records_[index].text(field).bytes(), index);
    if (!is_new) next_[index] = std::exchange(entry->second, index);
  }
}

std::size_t Lookup::first_index(GbkView value) const {
  const auto entry = first_.find(value.trimmed_right().bytes());
  return entry == first_.end() ? kNone : entry->second;
}

std::optional<Record> Lookup::first(GbkView value) const {
  const std::size_t index = first_index(value);
  return index == kNone ? std::nullopt : std::optional(records_[index]);
}

Records Lookup::all(GbkView value) const {
  Records found;
  for (std::size_t index = first_index(value); index != kNone; index = next_[index]) {
    found.push_back(records_[index]);
  }
  return found;
}

}  // namespace vemo
