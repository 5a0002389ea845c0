// Any line is stored as sound values, or else is an Error.

#include "table/delimited_text.h"

#include <cstdint>

#include "table/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vemo::Schema kSchema(
      "to.dbf", {{"a", 'C', 5}, {"b", 'N', 6}, {"c", 'N', 20, 4}, {"d", 'D', 8}, {"e", 'C', 1}});
  vemo::RecordBuffer record(kSchema);
  vemo::DelimitedReader reader("from.txt", {reinterpret_cast<const char*>(data), size});
  while (reader.next_line()) {
    try {
      reader.store(kSchema.fields(), record);
    } catch (const vemo::Error&) {
    }
    // Outside the try: what was stored must be readable.
    for (const vemo::Field& field : kSchema.fields()) record.view().display(field);
  }
  return 0;
}
