/*
 * Builds the condition in a try block, because only there can an Error still be given the table
 * file, row and text.
 */
#include "summary/stored_condition.h"

#include <fmt/core.h>

#include "files/error.h"

namespace vemo {

Condition stored_condition(GbkView text, Record row, const Field& tj, const Schema& units,
                           TextComparison comparison) {
  try {
    return {text, units, comparison};
  } catch (const Error& error) {
    throw error.at(
        fmt::format("{}第{}行的条件“{}”无法计算", tj.file, row.position(), row.display(tj)));
  }
}

}  // namespace vemo
