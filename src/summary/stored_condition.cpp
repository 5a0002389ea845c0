#include "summary/stored_condition.h"

#include <fmt/core.h>

#include "table/error.h"

namespace vemo {
namespace {

Gbk with_industry_code(GbkView condition) {
  const std::string_view bytes = condition.bytes();
  std::string result;
  // By characters, because the second byte of a Chinese one can look like @.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view character = bytes.substr(at, gbk_character_size(bytes, at));
    result += character == "@" ? "b07" : character;
    at += character.size();
  }
  return Gbk::of_bytes(std::move(result));
}

}  // namespace

Condition stored_condition(Record row, const Field& tj, const Schema& units) {
  try {
    return {with_industry_code(row.text(tj)), units};
  } catch (const Error& error) {
    throw error.at(
        fmt::format("{}第{}行的条件“{}”无法计算", tj.file, row.position(), row.display(tj)));
  }
}

}  // namespace vemo
