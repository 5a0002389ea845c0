/*
 * Turns an infix operator and its two operand terms into one new term. Operand types are checked
 * by expect while the term is being built, so a mismatch is thrown before any record is read, and
 * the closures only compute. At evaluation they share one Evaluation, which collects the texts
 * they create and the mark of a division by zero.
 */
#include "table/expression/operators.h"

namespace vemo {
namespace {

// Evaluates both sides, in no fixed order, so it does not suit an operator where one side may make
// the other needless. The result type follows from the operation: a comparison of two numbers
// gives a LogicalTerm.
template <class Operand, class Operation>
Term combine(Term left, Term right, Operation operation) {
  using Result = std::invoke_result_t<Operation, Operand, Operand>;
  return TermOf<Result>(
      [a = expect<Operand>(std::move(left)), b = expect<Operand>(std::move(right)),
       operation](Evaluation& evaluation) { return operation(a(evaluation), b(evaluation)); });
}

Term divide(Term left, Term right) {
  return NumberTerm([a = expect<Number>(std::move(left)),
                     b = expect<Number>(std::move(right))](Evaluation& evaluation) {
    // The divisor comes first; when it is zero the left side is not evaluated, and only the flag
    // tells the returned Number() from a real quotient.
    const Number divisor = b(evaluation);
    if (divisor != 0) return a(evaluation) / divisor;
    evaluation.divided_by_zero = true;
    return Number();
  });
}

Term concatenate(Term left, Term right) {
  return TextTerm([a = expect<GbkView>(std::move(left)),
                   b = expect<GbkView>(std::move(right))](Evaluation& evaluation) {
    // The joined text is a temporary, so the evaluation must own it for the returned view to stay
    // valid.
    return evaluation.keep(a(evaluation) + b(evaluation));
  });
}

/// The right side is evaluated only if the left does not already have the `deciding` value, so
/// that "w08#0 and w12/w08>5" never divides by zero.
Term short_circuit(Term left, Term right, bool deciding) {
  return LogicalTerm([a = expect<bool>(std::move(left)), b = expect<bool>(std::move(right)),
                      deciding](Evaluation& evaluation) {
    return a(evaluation) == deciding ? deciding : b(evaluation);
  });
}

Term relation(std::string_view symbol, Term left, Term right, TextComparison comparison) {
  // Each flag is the answer for one outcome of the comparison: "<=" sets less and equal, "#" sets
  // less and greater. So 3 <= 5 compares as less and yields if_less, which is true.
  const bool if_less = symbol.starts_with('<') || symbol == "#";
  const bool if_equal = symbol.ends_with('=');
  const bool if_greater = symbol.starts_with('>') || symbol == "#";
  return with_type_of(std::move(left), [&]<class Value>(TermOf<Value> typed, const Value&) {
    return combine<Value>(std::move(typed), std::move(right), [=](const Value& a, const Value& b) {
      const std::weak_ordering order = compare(a, b, comparison);
      return std::is_lt(order) ? if_less : std::is_gt(order) ? if_greater : if_equal;
    });
  });
}

Term exact_equality(Term left, Term right, TextComparison comparison) {
  // Outside selections the lengths must be equal too; inside them "==" compares whole values.
  if (std::holds_alternative<TextTerm>(left) && comparison == TextComparison::kWholeValues) {
    // Bytes are compared with their blanks, so "ab" and "ab " differ here although "=" finds them
    // equal.
    return combine<GbkView>(std::move(left), std::move(right),
                            [](GbkView a, GbkView b) { return a.bytes() == b.bytes(); });
  }
  return relation("=", std::move(left), std::move(right), TextComparison::kWholeValues);
}

}  // namespace

Term apply_operator(std::string_view symbol, Term left, Term right, TextComparison comparison) {
  if (symbol == "and") return short_circuit(std::move(left), std::move(right), false);
  if (symbol == "or") return short_circuit(std::move(left), std::move(right), true);
  // The left operand alone decides between joining and adding, so this test must precede the
  // numeric "+".
  if (symbol == "+" && std::holds_alternative<TextTerm>(left)) {
    return concatenate(std::move(left), std::move(right));
  }
  if (symbol == "+") return combine<Number>(std::move(left), std::move(right), std::plus<>());
  if (symbol == "-") return combine<Number>(std::move(left), std::move(right), std::minus<>());
  if (symbol == "*") return combine<Number>(std::move(left), std::move(right), std::multiplies<>());
  if (symbol == "/") return divide(std::move(left), std::move(right));
  if (symbol == "==") return exact_equality(std::move(left), std::move(right), comparison);
  if (symbol == "$") {
    return combine<GbkView>(std::move(left), std::move(right), [](GbkView part, GbkView whole) {
      // An empty part counts as not contained, whatever the other side holds.
      return part.size() > 0 && whole.contains(part);
    });
  }
  return relation(symbol, std::move(left), std::move(right), comparison);
}

}  // namespace vemo
