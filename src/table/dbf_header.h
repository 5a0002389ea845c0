#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "table/schema.h"

// The header of a dBASE III table file; docs/file-formats.md describes the bytes.

namespace vemo {

constexpr std::size_t kDbfCountOffset = 4;
constexpr std::string_view kDbfEndMark = "\x1A";

struct DbfHeader {
  Schema schema;
  std::size_t record_count;
  std::size_t header_size;
};

enum class TableOrigin {
  /// Written by this program in its own folders. An append that was cut off may have left a whole
  /// record behind the counted ones, and it does not count.
  kOwn,
  /// Any other file, whose records must be just those that it counts.
  kOutside,
};

/// Throws an error that names `file` and says what is wrong unless `bytes` are a table whose header
/// agrees with them: the descriptors end at or before the header size, where the records begin
/// (bytes between are padding), the record size is that of the fields, and behind the counted
/// records there is nothing, the end mark or a record cut short.
DbfHeader parse_dbf_header(const std::string& file, std::string_view bytes,
                           TableOrigin origin = TableOrigin::kOwn);

/// The header of a table without records, dated today.
std::string dbf_header_for(const Schema& schema);

/// The bytes that stand at kDbfCountOffset.
std::string dbf_count_bytes(std::size_t record_count);

}  // namespace vemo
