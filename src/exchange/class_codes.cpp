#include "exchange/class_codes.h"

#include <fmt/core.h>

namespace vemo {
namespace {

constexpr GbkView kStateOwned = "110";
constexpr GbkView kCollective = "120";
constexpr GbkView kCentral = "10";

/// The total and the five categories stand before the first industry section.
constexpr int kRowsBeforeSections = 6;

Gbk row_of_section(GbkView section) {
  const Number row = Number::parse_leading(section.bytes()) + kRowsBeforeSections;
  return Gbk::of_bytes(fmt::format("{:02}", row.whole()));
}

}  // namespace

GbkView economic_type(GbkView registration_type, GbkView affiliation) {
  if (registration_type == kCollective) return "3";
  if (registration_type == kStateOwned && affiliation == kCentral) return "1";
  if (registration_type == kStateOwned && affiliation > kCentral) return "2";
  if (registration_type > kCollective && affiliation == kCentral) return "4";
  if (registration_type > kCollective && affiliation > kCentral) return "5";
  return {};
}

GbkView category_row(GbkView b80) {
  if (b80 == "1") return "2";  // enterprises
  if (b80 == "2") return "3";  // public institutions
  if (b80 == "3") return "4";  // government organs
  if (b80 == "4") return "5";  // non-profit organisations
  if (b80 > "4") return "6";
  return {};
}

RecordEdit store_class_codes(const Schema& schema) {
  return [b06 = schema.field("b06"), b08 = schema.field("b08"), b80 = schema.field("b80"),
          b071 = schema.field("b071"), a2 = schema.field("a2"), a3 = schema.field("a3"),
          a4 = schema.field("a4")](RecordBuffer& unit) {
    unit.set(a2, economic_type(unit.text(b06), unit.text(b08)));
    unit.set(a3, category_row(unit.text(b80)));
    unit.set(a4, row_of_section(unit.text(b071)));
  };
}

}  // namespace vemo
