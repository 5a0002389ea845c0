// Any bytes are a table whose every value can be read and converted, or else an Error.

#include <cstdint>
#include <cstdlib>

#include "table/dbf_header.h"
#include "table/error.h"
#include "table/field_copier.h"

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

void read(std::string_view bytes) {
  const DbfHeader header = parse_dbf_header("from.dbf", bytes);
  for (std::size_t index = 0; index < header.record_count; ++index) {
    const char* start = bytes.data() + header.header_size + index * header.schema.record_size();
    convert_every_value(header.schema, Record({start, header.schema.record_size()}, index + 1));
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
