#pragma once

#include <optional>

#include "table/expression/term.h"

// Conditions and formulas that are held as text; docs/file-formats.md describes the language.
// Both are parsed and type-checked once against a schema, and can only read a record. Text that
// cannot be evaluated is an error of kind Fault::kBadCondition when it is parsed.

namespace vemo {

class Condition {
 public:
  Condition(GbkView text, const Schema& schema,
            TextComparison comparison = TextComparison::kWholeValues);

  /// False also where the condition divides by zero.
  bool holds(Record record) const {
    Evaluation evaluation{record};
    return term_(evaluation) && !evaluation.divided_by_zero;
  }

 private:
  LogicalTerm term_;
};

class Formula {
 public:
  Formula(GbkView text, const Schema& schema);

  /// Nothing where the formula divides by zero.
  std::optional<Number> value(Record record) const;

 private:
  NumberTerm term_;
};

}  // namespace vemo
