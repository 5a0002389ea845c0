#pragma once

#include <string_view>

#include "table/order.h"

namespace vemo {

/// The result of the table-driven summary: one row for each definition of ld/hy1.
constexpr std::string_view kDefinedRows = "ld/vemohy";

/// The units to which a row of the table-driven summary is confined.
struct UnitType {
  /// As f of the definition and lx of the row hold it.
  GbkView code;
  std::string_view item;
  std::string_view label;
  GbkView clause;
};

constexpr UnitType kUnitTypes[] = {
    {"0", "00.全    部", "全部", ".t."},           {"1", "01.国有单位", "国有单位", "b06='110'"},
    {"2", "02.集体单位", "集体单位", "b06='120'"}, {"3", "03.其他单位", "其他单位", "b06>'120'"},
    {"4", "04.企业单位", "企业单位", "b80='1'"},
};

/// The rows of that result which are of `type`, in their order.
inline Records rows_of_type(const Table& rows, const UnitType& type) {
  const Field lx = rows.field("lx");
  return selected(rows.records(), [&](Record row) { return row.text(lx) == type.code; });
}

}  // namespace vemo
