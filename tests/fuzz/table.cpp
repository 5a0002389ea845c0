// Any bytes are a table whose every value can be read and converted, or else an Error.

#include <cstdint>
#include <cstdlib>

#include "files/error.h"
#include "table/dbf_header.h"
#include "table/field_copier.h"
#include "table/gbk.h"

namespace vemo {
namespace {

void convert_every_value(const Schema& schema, Record record) {
  static const Schema kTarget("to.dbf", {{"c", 'C', 7}, {"n", 'N', 9, 2}, {"d", 'D', 8}});
  RecordBuffer converted(kTarget);
  for (const Field& from : schema.fields()) {
    for (const Field& to : kTarget.fields()) {
      try {
        FieldCopier({from}, {to}).copy(record, converted);
        record.display(from);
      } catch (const Error&) {
      }
    }
  }
}

/// A record from outside that is taken whole holds only GBK text without NULs.
void take_from_outside(const Schema& schema, Record record) {
  const Schema copy("to.dbf", schema.fields());
  RecordBuffer taken(copy);
  try {
    FieldCopier::for_incoming(schema, copy, {}).copy(record, taken);
  } catch (const Error&) {
    return;
  }
  for (const Field& field : copy.fields()) {
    if (field.type != 'C') continue;
    const std::string_view text = taken.view().stored(field);
    if (first_non_gbk_byte(text) != std::string_view::npos ||
        text.find('\0') != std::string_view::npos) {
      std::abort();
    }
  }
}

void read(std::string_view bytes) {
  const DbfHeader header = parse_dbf_header("from.dbf", bytes, TableOrigin::kOutside);
  for (std::size_t index = 0; index < header.record_count; ++index) {
    const char* start = bytes.data() + header.header_size + index * header.schema.record_size();
    const Record record({start, header.schema.record_size()}, index + 1);
    convert_every_value(header.schema, record);
    take_from_outside(header.schema, record);
  }
  // A copy of the layout must have the same records.
  const DbfHeader again = parse_dbf_header("copy.dbf", dbf_header_for(header.schema));
  if (again.schema.record_size() != header.schema.record_size()) std::abort();
}

}  // namespace
}  // namespace vemo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vemo::read({reinterpret_cast<const char*>(data), size});
  } catch (const vemo::Error&) {
  }
  return 0;
}
