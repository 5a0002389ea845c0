#pragma once

#include <string_view>

#include "table/field_copier.h"
#include "table/table_writer.h"

namespace vemo {

/// Errors, which block the summaries.
constexpr std::string_view kErrorList = "ld/cwc";
/// Doubts, which ask for confirmation and block nothing.
constexpr std::string_view kDoubtList = "ld/cwc2";

/// Refills the error list or the doubt list. The list keeps its earlier rows until commit().
class ErrorList {
 public:
  /// `units` is the layout of the records that findings are about.
  ErrorList(const Folder& lj, std::string_view list, const Schema& units);

  /// `z` is the value tested and `y` what it was tested against.
  void add(Record unit, GbkView message, GbkView z, GbkView y);
  Table commit() { return writer_.commit(); }

 private:
  TableWriter writer_;
  FieldCopier identity_;
  Field cwyl_;
  Field z_;
  Field y_;
  RecordBuffer row_;
};

/// The rows of a list in the order in which they are reported.
Records in_report_order(const Table& list);

}  // namespace vemo
