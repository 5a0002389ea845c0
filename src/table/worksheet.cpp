/*
 * Builds a worksheet in memory as a chain of binary records and hands it to write_file() in one
 * piece. Each record is a type, a body length and a body, put together by record(); cell() adds
 * the position and style that cells share. The preamble comes first, then the field names as row
 * 0, the table's records and an end mark.
 */
#include "table/worksheet.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "files/error.h"
#include "files/pending_file.h"
#include "table/little_endian.h"

namespace vemo {
namespace {

enum class RecordType : std::uint16_t {
  kDimensions = 0x0000,
  kNumber = 0x0003,
  kLabel = 0x0004,
  kBegin = 0x0009,
  kEnd = 0x000A,
  kFormat = 0x001E,
  kColumnWidth = 0x0024,
  kFont = 0x0031,
  kCodePage = 0x0042,
  kCellStyle = 0x0043,
};

constexpr std::size_t kMostRows = 16384;
constexpr std::size_t kMostColumns = 256;
constexpr std::size_t kWidestColumn = 60;
constexpr std::uint16_t kCodePageGbk = 936;

std::string word(std::size_t value) { return little_endian(value, 2); }

// The length is one byte and counts bytes, not characters, so a text may have at most 255: two
// Chinese characters in GBK count as 4.
std::string counted(GbkView text) { return little_endian(text.size(), 1).append(text.bytes()); }

// The length leaves out the four bytes of type and length: a number cell has a body of 2 + 2 + 3 +
// 8 = 15 bytes and takes 19.
std::string record(RecordType type, const std::string& body) {
  return word(static_cast<std::size_t>(type)) + word(body.size()) + body;
}

std::string cell(RecordType type, std::size_t row, std::size_t column, const std::string& value) {
  const std::string default_style(3, '\0');
  return record(type, word(row) + word(column) + default_style + value);
}

std::string preamble(const Table& table) {
  constexpr std::size_t kVersion = 2;
  constexpr std::size_t kWorksheet = 0x10;
  constexpr std::size_t kTenPoints = 200;
  const Fields& fields = table.schema().fields();

  std::string bytes = record(RecordType::kBegin, word(kVersion) + word(kWorksheet));
  // Readers decode each text as they meet it, so the code page must come before the first.
  bytes += record(RecordType::kCodePage, word(kCodePageGbk));
  bytes += record(RecordType::kFont, word(kTenPoints) + word(0) + counted(to_gbk("宋体")));
  bytes += record(RecordType::kFormat, counted("General"));
  bytes += record(RecordType::kCellStyle, std::string(4, '\0'));
  for (std::size_t column = 0; column < fields.size(); ++column) {
    // Widths are in 1/256 of a character. A field of width 8 with a name of 4 bytes gets 8 + 1 = 9
    // characters, stored as 2304. The index stands twice because the record names a first and a
    // last column.
    const std::size_t width = std::max(fields[column].width, fields[column].name.size()) + 1;
    const std::string index = little_endian(column, 1);
    bytes += record(RecordType::kColumnWidth,
                    index + index + word(std::min(width, kWidestColumn) * 256));
  }
  // The ends are exclusive and the names take a row, so 10 records give 11.
  return bytes + record(RecordType::kDimensions,
                        word(0) + word(table.size() + 1) + word(0) + word(fields.size()));
}

}  // namespace

void write_worksheet(const Folder& folder, std::string_view file, const Table& table) {
  const Fields& fields = table.schema().fields();
  // The row of names counts towards the limit, hence >=: at most 16383 records fit.
  if (table.size() >= kMostRows || fields.size() > kMostColumns) {
    throw Error(Fault::kBadValue, table.schema().file() + "太大，不能存为电子表格");
  }

  std::string bytes = preamble(table);
  for (std::size_t column = 0; column < fields.size(); ++column) {
    bytes += cell(RecordType::kLabel, 0, column, counted(to_gbk(fields[column].name)));
  }
  for (const Record row : table.records()) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
      const Field& field = fields[column];
      if (field.numeric()) {
        // The cell holds the bits of a double, so the exact number may be rounded here.
        const auto bits = std::bit_cast<std::uint64_t>(row.number(field).approximate());
        // The position serves as the row unshifted; it must count from 1, since row 0 holds the
        // names.
        bytes += cell(RecordType::kNumber, row.position(), column, little_endian(bits, 8));
      } else {
        bytes += cell(RecordType::kLabel, row.position(), column, counted(row.text(field)));
      }
    }
  }
  write_file(folder, file, bytes + record(RecordType::kEnd, ""));
}

}  // namespace vemo
