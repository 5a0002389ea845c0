/*
 * Turns each finding into a row of the unit's identity, a message and two values, and gathers the
 * rows in a writer until commit().
 */
#include "common/error_list.h"

#include "table/order.h"

namespace vemo {

ErrorList::ErrorList(const Folder& lj, std::string_view list, const Schema& units)
    : writer_(Table(lj, list)),
      identity_(units, writer_.schema(), "b01 b02 b001 b0011"),
      cwyl_(writer_.schema().field("cwyl")),
      z_(writer_.schema().field("z")),
      y_(writer_.schema().field("y")),
      row_(writer_.schema()) {}

void ErrorList::add(Record unit, GbkView message, GbkView z, GbkView y) {
  // row_ is reused for every finding; a column not overwritten here would keep its value from the
  // one before.
  identity_.copy(unit, row_);
  row_.set(cwyl_, message);
  row_.set(z_, z);
  row_.set(y_, y);
  writer_.add(row_);
}

Records in_report_order(const Table& list) { return sorted(list, "b001 b0011"); }

}  // namespace vemo
