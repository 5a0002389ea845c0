#pragma once

#include <algorithm>
#include <forward_list>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "files/error.h"
#include "table/record.h"

namespace vemo {

enum class TextComparison {
  /// Whole values, trailing blanks aside.
  kWholeValues,
  /// Only as far as the shorter text reaches, as selections compare.
  kShorterOperand,
};

struct Evaluation {
  Record record;
  bool divided_by_zero = false;
  /// The texts that were worked out on the way. All others are views of the record or of a term.
  std::forward_list<Gbk> texts;

  GbkView keep(Gbk text) { return texts.emplace_front(std::move(text)); }
};

/// A parsed piece of an expression, ready to be evaluated on a record.
template <class Value>
using TermOf = std::function<Value(Evaluation&)>;
using NumberTerm = TermOf<Number>;
using TextTerm = TermOf<GbkView>;
using LogicalTerm = TermOf<bool>;
using Term = std::variant<NumberTerm, TextTerm, LogicalTerm>;

inline Error bad_expression(const std::string& reason, const char* file = __builtin_FILE(),
                            int line = __builtin_LINE()) {
  return {Fault::kBadCondition, reason, file, line};
}

/// `term` as a term of `Value`; any other type is an error.
template <class Value>
TermOf<Value> expect(Term term) {
  if (auto* typed = std::get_if<TermOf<Value>>(&term)) return std::move(*typed);
  if constexpr (std::is_same_v<Value, Number>) throw bad_expression("类型不符，应为数值");
  if constexpr (std::is_same_v<Value, GbkView>) throw bad_expression("类型不符，应为文字");
  throw bad_expression("类型不符，应为条件");
}

/// Calls `make` with the typed term inside `term`, and a value that names its type.
template <class Make>
Term with_type_of(Term term, Make make) {
  return std::visit(
      [&](auto& typed) -> Term {
        using Value = typename std::decay_t<decltype(typed)>::result_type;
        return make(std::move(typed), Value());
      },
      term);
}

inline std::weak_ordering compare(const Number& a, const Number& b, TextComparison /*unused*/) {
  return a <=> b;
}

inline std::weak_ordering compare(bool a, bool b, TextComparison /*unused*/) { return a <=> b; }

inline std::weak_ordering compare(GbkView a, GbkView b, TextComparison comparison) {
  if (comparison == TextComparison::kWholeValues) return a <=> b;
  const std::size_t shorter = std::min(a.size(), b.size());
  return a.bytes().substr(0, shorter) <=> b.bytes().substr(0, shorter);
}

}  // namespace vemo
