/*
 * Turns the text of conditions and formulas into terms of the required result type, bool or
 * Number, for later evaluation.
 */
#include "table/condition.h"

#include "table/expression/parser.h"

namespace vemo {

Condition::Condition(GbkView text, const Schema& schema, TextComparison comparison)
    : term_(expect<bool>(parse_expression(text, schema, comparison))) {}

Formula::Formula(GbkView text, const Schema& schema)
    : term_(expect<Number>(parse_expression(text, schema, TextComparison::kWholeValues))) {}

std::optional<Number> Formula::value(Record record) const {
  Evaluation evaluation{record};
  const Number result = term_(evaluation);
  // The flag is read only after term_ has run; a division by zero discards the whole result.
  return evaluation.divided_by_zero ? std::nullopt : std::optional(result);
}

}  // namespace vemo
