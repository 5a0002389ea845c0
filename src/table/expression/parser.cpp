/*
 * Parses an expression by recursive descent into a closure that can be evaluated on many records.
 * Control runs from whole through above to operand and value_of, which return to above for
 * parentheses, signs and arguments. All of them advance the one cursor position_, and the closing
 * kEnd token, which is never consumed, keeps it in range. Syntax, unknown fields and types are
 * checked here, before any record is read.
 */
#include "table/expression/parser.h"

#include <fmt/core.h>

#include <optional>
#include <string_view>
#include <vector>

#include "table/expression/functions.h"
#include "table/expression/operators.h"
#include "table/expression/tokens.h"

namespace vemo {
namespace {

// Both keep parsing and evaluating well within the stack.
constexpr std::size_t kMostTokens = 1000;
// Counts the calls of above that are open at once: whole takes one and each parenthesis another,
// so 99 around a value pass and 100 fail. A chain such as a+b+c stays shallow here, but its term
// deepens with each operator, which only kMostTokens limits.
constexpr int kDeepestNesting = 100;

// Ordered from loosest to tightest, since above compares the values. kNoOperator must stay lowest
// so that a token that is no operator ends its loop.
enum Precedence { kNoOperator, kOr, kAnd, kNot, kRelation, kSum, kProduct, kSign };

Precedence precedence_of(const Token& token) {
  // Without this test the quoted text 'and' would pass for the operator.
  if (token.kind != Token::Kind::kSymbol) return kNoOperator;
  const std::string& symbol = token.bytes;
  if (symbol == "or") return kOr;
  if (symbol == "and") return kAnd;
  if (symbol == "+" || symbol == "-") return kSum;
  if (symbol == "*" || symbol == "/") return kProduct;
  return symbol.find_first_of("=#<>$") == 0 ? kRelation : kNoOperator;
}

template <class Value>
Term constant(Value value) {
  return TermOf<Value>([value](Evaluation&) { return value; });
}

// The view points into the text held by the closure, so it is valid only as long as the term.
Term text_constant(Gbk text) {
  return TextTerm([text = std::move(text)](Evaluation&) { return text.view(); });
}

Term field_term(const Field& field) {
  if (field.numeric()) {
    return NumberTerm([field](Evaluation& e) { return e.record.number(field); });
  }
  if (field.type == 'L') {
    return LogicalTerm([field](Evaluation& e) {
      return e.record.stored(field).find_first_of("TtYy") != std::string_view::npos;
    });
  }
  return TextTerm([field](Evaluation& e) {
    const std::string_view stored = e.record.stored(field);
    // Stored bytes are viewed without a copy unless they end in a zero byte; then a text padded to
    // the field's width is made and kept by the evaluation.
    if (stored.back() != '\0') return GbkView::of_bytes(stored);
    return e.keep(padded(e.record.text(field), field.width));
  });
}

class Parser {
 public:
  Parser(GbkView text, const Schema& schema, TextComparison comparison)
      : tokens_(tokens_of(text)), schema_(schema), comparison_(comparison) {
    // The count includes the kEnd token, so 999 tokens of actual text are the most.
    if (tokens_.size() > kMostTokens) throw bad_expression("表达式太长");
  }

  Term whole() {
    Term term = above(kNoOperator);
    if (next().kind != Token::Kind::kEnd) throw unexpected();
    return term;
  }

 private:
  const Token& next() const { return tokens_[position_]; }

  bool accept(std::string_view symbol) {
    const bool found = next().kind == Token::Kind::kSymbol && next().bytes == symbol;
    if (found) ++position_;
    return found;
  }

  void close_parenthesis() {
    if (!accept(")")) throw unexpected();
  }

  Error unexpected() const {
    if (next().kind == Token::Kind::kEnd) return bad_expression("表达式不完整");
    return bad_expression("此处不应有“" + GbkView::of_bytes(next().bytes).utf8() + "”");
  }

  /// The longest expression whose operators all bind more tightly than `floor`.
  Term above(Precedence floor) {
    if (++nesting_ > kDeepestNesting) throw bad_expression("表达式嵌套太深");
    Term term = operand();
    // The strict comparison groups equal operators from the left: in 8-3-2 the inner call reads 3
    // and stops at the second "-", giving 5 and then 3.
    while (precedence_of(next()) > floor) {
      const Token& sign = tokens_[position_++];
      Term right = above(precedence_of(sign));
      term = apply_operator(sign.bytes, std::move(term), std::move(right), comparison_);
    }
    --nesting_;
    return term;
  }

  Term operand() {
    if (accept("not")) {
      // The operand reaches over relations but not over "and": "not a=b and c" negates a=b alone.
      return LogicalTerm([term = expect<bool>(above(kNot))](Evaluation& e) { return !term(e); });
    }
    // No operator exceeds kSign, so a sign takes just one operand: -2*3 is (-2)*3.
    if (accept("-")) return apply_operator("-", constant(Number()), above(kSign), comparison_);
    if (accept("+")) return expect<Number>(above(kSign));
    if (accept(".t.")) return constant(true);
    if (accept(".f.")) return constant(false);
    if (accept("(")) {
      Term term = above(kNoOperator);
      close_parenthesis();
      return term;
    }
    if (next().kind == Token::Kind::kSymbol || next().kind == Token::Kind::kEnd) throw unexpected();
    // The cursor moves on before value_of runs, which looks for "(" behind the name.
    return value_of(tokens_[position_++]);
  }

  Term value_of(const Token& token) {
    if (token.kind == Token::Kind::kText) return text_constant(Gbk::of_bytes(token.bytes));
    if (token.kind == Token::Kind::kNumber) {
      const std::optional<Number> number = Number::parse(token.bytes);
      if (!number) throw bad_expression("数值太大");
      return constant(*number);
    }
    // A name before "(" is a call even if a field bears the same name.
    if (accept("(")) return call(token.bytes);
    const std::optional<Field> field = schema_.find(token.bytes);
    if (!field) throw bad_expression(fmt::format("{}中没有字段{}", schema_.file(), token.bytes));
    return field_term(*field);
  }

  Term call(std::string_view name) {
    std::vector<Term> arguments;
    // At least one argument is read, so empty parentheses are an error.
    do {
      arguments.push_back(above(kNoOperator));
    } while (accept(","));
    close_parenthesis();
    return apply_function(name, std::move(arguments), comparison_);
  }

  std::vector<Token> tokens_;
  const Schema& schema_;
  TextComparison comparison_;
  std::size_t position_ = 0;
  int nesting_ = 0;
};

}  // namespace

Term parse_expression(GbkView text, const Schema& schema, TextComparison comparison) {
  return Parser(text, schema, comparison).whole();
}

}  // namespace vemo
