/*
 * Turns a function call in an expression into a term that computes its value. A table gives, for
 * each name, the permitted argument counts and a maker; apply_function checks both name and count,
 * then hands the maker a Call with the argument terms. The maker moves those terms into a closure,
 * which runs them only when it is given an Evaluation. Unknown names and wrong counts are thus
 * refused while the expression is built, before a record is looked at.
 */
#include "table/expression/functions.h"

#include <fmt/core.h>

namespace vemo {
namespace {

constexpr int kLongestText = 4096;
constexpr int kMostDecimals = 18;

struct Call {
  std::vector<Term> arguments;
  TextComparison comparison;

  // Gives the argument away, so each index may be taken only once. The index is not checked here:
  // the fewest arguments in kFunctions must cover it.
  template <class Value>
  TermOf<Value> take(std::size_t index) {
    return expect<Value>(std::move(arguments[index]));
  }

  /// A length or position, kept within what any text can have.
  TermOf<std::size_t> take_size(std::size_t index, std::size_t if_omitted = 0) {
    if (index >= arguments.size()) return [=](Evaluation&) { return if_omitted; };
    return [size = take<Number>(index)](Evaluation& evaluation) {
      const Number value = size(evaluation);
      // Clamped while still a Number, so that a negative size becomes 0 instead of wrapping to a
      // huge unsigned value: -3 gives 0, and 5000 gives 4096.
      return static_cast<std::size_t>(std::clamp<Number>(value, 0, kLongestText).whole());
    };
  }
};

// The result type of `function` decides the type of the term: val takes a text and so yields a
// number term.
template <class Operand, class Function>
Term of_one(Call& call, Function function) {
  return TermOf<std::invoke_result_t<Function, Operand>>(
      [operand = call.take<Operand>(0), function](Evaluation& e) { return function(operand(e)); });
}

Term trim(Call& call) {
  return of_one<GbkView>(call, [](GbkView text) { return text.trimmed_right(); });
}

Term alltrim(Call& call) {
  return of_one<GbkView>(call, [](GbkView text) { return text.trimmed(); });
}

Term upper(Call& call) {
  return TextTerm(
      [text = call.take<GbkView>(0)](Evaluation& e) { return e.keep(upper_case(text(e))); });
}

Term val(Call& call) {
  return of_one<GbkView>(call, [](GbkView text) { return Number::parse_leading(text.bytes()); });
}

Term abs(Call& call) {
  return of_one<Number>(call, [](const Number& number) { return number < 0 ? -number : number; });
}

Term left(Call& call) {
  return TextTerm([text = call.take<GbkView>(0), size = call.take_size(1)](Evaluation& e) {
    return text(e).left(size(e));
  });
}

Term right(Call& call) {
  return TextTerm([text = call.take<GbkView>(0), size = call.take_size(1)](Evaluation& e) {
    const GbkView whole = text(e);
    // The smaller of the two sizes is subtracted, since the unsigned difference would wrap
    // otherwise: 9 bytes asked of a text of 5 start at 0 and give it whole.
    return whole.from(whole.size() - std::min(size(e), whole.size()));
  });
}

Term substr(Call& call) {
  return TextTerm([text = call.take<GbkView>(0), start = call.take_size(1),
                   size = call.take_size(2, kLongestText)](Evaluation& e) {
    const std::size_t first = start(e);
    // Positions count from 1, and 0, which a negative start also becomes, gives an empty text.
    // Start 3 and size 2 take the first 4 bytes, then drop 2.
    return first == 0 ? GbkView() : text(e).left(first - 1 + size(e)).from(first - 1);
  });
}

Term str(Call& call) {
  return TextTerm([number = call.take<Number>(0), width = call.take_size(1, 10),
                   decimals = call.take_size(2)](Evaluation& e) {
    const int places = std::min(static_cast<int>(decimals(e)), kMostDecimals);
    // The width pads on the left but never cuts, so a longer figure comes out whole.
    return e.keep(Gbk::of_bytes(fmt::format("{:>{}}", number(e).str(places), width(e))));
  });
}

Term empty(Call& call) {
  return with_type_of(std::move(call.arguments[0]), []<class V>(TermOf<V> value, const V& nothing) {
    return LogicalTerm([value = std::move(value), nothing](Evaluation& e) {
      // Whole values are compared here, whatever comparison the call carries.
      return std::is_eq(compare(value(e), nothing, TextComparison::kWholeValues));
    });
  });
}

// The second argument sets the type that the third is taken as. Only the chosen branch is
// evaluated.
Term iif(Call& call) {
  return with_type_of(std::move(call.arguments[1]), [&]<class V>(TermOf<V> then, const V&) {
    return TermOf<V>(
        [holds = call.take<bool>(0), then = std::move(then),
         otherwise = call.take<V>(2)](Evaluation& e) { return holds(e) ? then(e) : otherwise(e); });
  });
}

Term between(Call& call) {
  return with_type_of(std::move(call.arguments[0]), [&]<class V>(TermOf<V> tested, const V&) {
    return LogicalTerm([tested = std::move(tested), low = call.take<V>(1), high = call.take<V>(2),
                        comparison = call.comparison](Evaluation& e) {
      const V value = tested(e);
      // Both limits belong to the range; the upper one is evaluated only if the lower one holds.
      return std::is_gteq(compare(value, low(e), comparison)) &&
             std::is_lteq(compare(value, high(e), comparison));
    });
  });
}

Term inlist(Call& call) {
  return with_type_of(std::move(call.arguments[0]), [&]<class V>(TermOf<V> tested, const V&) {
    std::vector<TermOf<V>> list;
    for (std::size_t i = 1; i < call.arguments.size(); ++i) list.push_back(call.take<V>(i));
    return LogicalTerm([tested = std::move(tested), list = std::move(list),
                        comparison = call.comparison](Evaluation& e) {
      const V value = tested(e);
      // Stops at the first equal item, leaving later ones unevaluated.
      return std::any_of(list.begin(), list.end(), [&](const TermOf<V>& item) {
        return std::is_eq(compare(value, item(e), comparison));
      });
    });
  });
}

struct Function {
  std::string_view name;
  std::size_t fewest_arguments;
  std::size_t most_arguments;
  Term (*make)(Call&);
};

constexpr Function kFunctions[] = {
    {"abs", 1, 1, abs},     {"alltrim", 1, 1, alltrim}, {"between", 3, 3, between},
    {"empty", 1, 1, empty}, {"iif", 3, 3, iif},         {"inlist", 2, 255, inlist},
    {"left", 2, 2, left},   {"right", 2, 2, right},     {"str", 1, 3, str},
    {"trim", 1, 1, trim},   {"substr", 2, 3, substr},   {"upper", 1, 1, upper},
    {"val", 1, 1, val},
};

}  // namespace

Term apply_function(std::string_view name, std::vector<Term> arguments, TextComparison comparison) {
  for (const Function& function : kFunctions) {
    if (function.name != name) continue;
    if (arguments.size() < function.fewest_arguments ||
        arguments.size() > function.most_arguments) {
      throw bad_expression(fmt::format("函数{}的参数个数不对", name));
    }
    // The Call ends with this function, so a maker's term must own what it uses and hold no
    // reference to it.
    Call call{std::move(arguments), comparison};
    return function.make(call);
  }
  throw bad_expression(fmt::format("没有函数{}", name));
}

}  // namespace vemo
