#include "quarterly/findings.h"

#include "quarterly/tables.h"

namespace vemo {

Findings::Findings(const Folder& lj) : writer_(Table(lj, kI202Errors)) {}

void Findings::add(const Subject& subject, GbkView code, GbkView text, const Number& found,
                   const Number& expected) {
  row_.set(form_number_, subject.form_number);
  row_.set(row_code_, subject.row);
  row_.set(name_, subject.name);
  row_.set(code_, code);
  row_.set(text_, text);
  row_.set(found_, found);
  row_.set(expected_, expected);
  // From the rounded values, so that the printed row adds up.
  row_.set(difference_, row_.number(found_) - row_.number(expected_));
  writer_.add(row_);
}

}  // namespace vemo
