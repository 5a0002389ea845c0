// Any text is a condition that can be evaluated, or else an Error.

#include "table/condition.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vemo;
  static const Schema kSchema("t.dbf",
                              {{"t", 'C', 6}, {"n", 'N', 6, 2}, {"z", 'N', 1}, {"l", 'L', 1}});
  const Record record(" 1\xCD\xB3\x81\x40 -12.500T");
  const GbkView text = GbkView::of_bytes({reinterpret_cast<const char*>(data), size});
  for (const auto comparison : {TextComparison::kWholeValues, TextComparison::kShorterOperand}) {
    try {
      Condition(text, kSchema, comparison).holds(record);
    } catch (const Error&) {
    }
  }
  return 0;
}
