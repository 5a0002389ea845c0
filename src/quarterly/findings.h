#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "table/table_writer.h"

namespace vemo {

/// What a finding is about. The views must last until the finding is added.
struct Subject {
  GbkView form_number;
  GbkView row;
  GbkView name;
};

/// Reads the subject from the records of one layout. Records of the code table have no row.
class SubjectReader {
 public:
  static SubjectReader of_code_table(const Schema& codes) { return {codes, std::nullopt}; }
  static SubjectReader of_data(const Schema& data) { return {data, data.field("a5")}; }

  Subject operator()(Record record) const {
    return {record.text(a1_), a5_ ? record.text(*a5_) : GbkView(), record.text(a_)};
  }

 private:
  SubjectReader(const Schema& schema, std::optional<Field> a5)
      : a1_(schema.field("a1")), a5_(std::move(a5)), a_(schema.field("a")) {}

  Field a1_;
  std::optional<Field> a5_;
  Field a_;
};

/// Refills the I202 error list, which keeps its earlier rows until commit().
class Findings {
 public:
  explicit Findings(const Folder& lj);

  /// `found` and `expected` are the two sides of the broken rule, if it has any.
  void add(const Subject& subject, GbkView code, GbkView text, const Number& found = 0,
           const Number& expected = 0);
  Table commit() { return writer_.commit(); }

 private:
  Field field(std::string_view name) const { return writer_.schema().field(name); }

  TableWriter writer_;
  RecordBuffer row_{writer_.schema()};
  Field form_number_ = field("a1");
  Field row_code_ = field("a2");
  Field name_ = field("a3");
  Field code_ = field("a4");
  Field text_ = field("a5");
  Field found_ = field("a6");
  Field expected_ = field("a7");
  Field difference_ = field("a8");
};

}  // namespace vemo
