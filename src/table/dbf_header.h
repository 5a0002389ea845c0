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
  /// At least the schema's record size; some producers leave spare bytes behind each record.
  std::size_t record_stride;
};

/// Throws an error that names `file` unless `bytes` are a table with all the records it counts.
DbfHeader parse_dbf_header(const std::string& file, std::string_view bytes);

/// The header of a table without records, dated today.
std::string dbf_header_for(const Schema& schema);

/// The bytes that stand at kDbfCountOffset.
std::string dbf_count_bytes(std::size_t record_count);

}  // namespace vemo
