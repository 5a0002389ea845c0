#include "table/order.h"

#include <algorithm>
#include <array>
#include <bit>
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

std::size_t hash_of(GbkView value) { return std::hash<std::string_view>()(value.bytes()); }

/// The order of `count` keys of `width` bytes side by side in `keys`, by their bytes, keys alike in
/// the order they came: ordered by one byte at a time from the last, each time keeping the order of
/// keys alike in it, in a few steps for each key where a comparing sort takes dozens.
std::vector<std::size_t> order_by_bytes(std::string_view keys, std::size_t width,
                                        std::size_t count) {
  constexpr std::size_t kByteValues = 256;
  // How many keys hold each byte in each place, counted in one sweep.
  std::vector<std::array<std::size_t, kByteValues>> starts(width);
  for (std::size_t key = 0; key < count; ++key) {
    const std::string_view bytes = keys.substr(key * width, width);
    for (std::size_t place = 0; place < width; ++place) {
      ++starts[place][static_cast<unsigned char>(bytes[place])];
    }
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::size_t> next(count);
  for (std::size_t place = width; place-- > 0;) {
    std::array<std::size_t, kByteValues>& at = starts[place];
    // A place where every key holds the same byte leaves the order as it is.
    if (std::find(at.begin(), at.end(), count) != at.end()) continue;
    std::size_t start = 0;
    for (std::size_t& each : at) start += std::exchange(each, start);
    for (const std::size_t key : order) {
      next[at[static_cast<unsigned char>(keys[key * width + place])]++] = key;
    }
    order.swap(next);
  }
  return order;
}

/// Keys up to this wide, of at least this many records, are ordered a byte at a time; others by
/// comparing them, which then takes fewer steps.
constexpr std::size_t kWidestByBytes = 64;
constexpr std::size_t kFewestByBytes = 256;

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
  for_each_record(records, [&](Record record) { append_key(keys, record, key); });
  const std::size_t width = keys.size() / records.size();

  std::vector<std::size_t> order;
  if (width <= kWidestByBytes && records.size() >= kFewestByBytes) {
    order = order_by_bytes(keys, width, records.size());
  } else {
    order.resize(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::memcmp(keys.data() + a * width, keys.data() + b * width, width) < 0;
    });
  }

  Records result;
  result.reserve(records.size());
  for (const std::size_t index : order) result.push_back(records[index]);
  return result;
}

template <class Value>
std::size_t Lookup::bucket_of(std::size_t hash, Value value) const {
  for (std::size_t probe = hash;; ++probe) {
    const std::size_t at = probe & (buckets_.size() - 1);
    const Bucket& bucket = buckets_[at];
    if (bucket.index == kNone) return at;
    if (bucket.hash == hash && records_[bucket.index].text(field_) == value()) return at;
  }
}

Lookup::Lookup(Records records, const Field& field)
    : records_(std::move(records)),
      field_(field),
      buckets_(std::bit_ceil(2 * records_.size() + 1)),
      next_(records_.size()) {
  std::vector<std::size_t> hashes;
  hashes.reserve(records_.size());
  for_each_record(records_, [&](Record record) { hashes.push_back(hash_of(record.text(field))); });
  for (std::size_t index = records_.size(); index-- > 0;) {
    const std::size_t hash = hashes[index];
    const std::size_t at = bucket_of(hash, [&] { return records_[index].text(field); });
    next_[index] = std::exchange(buckets_[at], {hash, index}).index;
  }
}

std::size_t Lookup::first_index(GbkView value) const {
  const GbkView wanted = value.trimmed_right();
  return buckets_[bucket_of(hash_of(wanted), [&] { return wanted; })].index;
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
