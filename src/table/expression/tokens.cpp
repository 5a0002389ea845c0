/*
 * Cuts an expression into tokens from front to back. The view `rest` is the only state: the
 * helpers take it by reference and shorten it by what they return. Tokens copy their bytes and so
 * do not depend on the expression's buffer.
 */
#include "table/expression/tokens.h"

#include <algorithm>
#include <string_view>

#include "files/utf8.h"
#include "table/expression/term.h"

namespace vemo {
namespace {

// Input is lowered before it is matched, so `written` must be in lower case. Several spellings may
// share a symbol: "<>", "!=" and "#" all give "#".
struct Spelling {
  std::string_view written;
  std::string_view symbol;
};

// Longer spellings stand before those they begin with.
constexpr Spelling kSymbols[] = {
    {".and.", "and"}, {".or.", "or"}, {".not.", "not"}, {".t.", ".t."}, {".f.", ".f."},
    {"==", "=="},     {"<>", "#"},    {"!=", "#"},      {"<=", "<="},   {">=", ">="},
    {"=", "="},       {"#", "#"},     {"<", "<"},       {">", ">"},     {"$", "$"},
    {"!", "not"},     {"+", "+"},     {"-", "-"},       {"*", "*"},     {"/", "/"},
    {"(", "("},       {")", ")"},     {",", ","},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_part(char c) { return is_letter(c) || is_digit(c); }

std::string_view take(std::string_view& rest, std::size_t size) {
  const std::string_view taken = rest.substr(0, size);
  // Uses the size actually taken, as `size` may exceed what is left.
  rest.remove_prefix(taken.size());
  return taken;
}

std::string_view take_while(std::string_view& rest, bool (*belongs)(char)) {
  const auto* end = std::find_if_not(rest.begin(), rest.end(), belongs);
  return take(rest, static_cast<std::size_t>(end - rest.begin()));
}

/// The dot of "0.5" is a decimal point; that of "0.and." is not.
bool begins_with_decimals(std::string_view rest) {
  return rest.size() > 1 && rest[0] == '.' && is_digit(rest[1]);
}

// `rest` must not be empty. Each branch takes at least one byte or throws, which is what lets the
// loop in tokens_of end.
Token take_token(std::string_view& rest) {
  if (is_letter(rest[0])) {
    const std::string word = lower_case(take_while(rest, is_name_part));
    const bool is_operator = word == "and" || word == "or" || word == "not";
    return {is_operator ? Token::Kind::kSymbol : Token::Kind::kName, word};
  }
  if (is_digit(rest[0]) || begins_with_decimals(rest)) {
    std::string digits(take_while(rest, is_digit));
    // For "12.50" this adds ".50" to "12"; for ".5" the digits before it are empty. In "1.2.3" the
    // number ends at "1.2", and ".3" becomes a second one.
    if (begins_with_decimals(rest)) {
      digits += take(rest, 1);
      digits += take_while(rest, is_digit);
    }
    return {Token::Kind::kNumber, digits};
  }
  if (rest[0] == '\'' || rest[0] == '"') {
    // For 'ab' the end is 3: four bytes are taken and the two between the quotes kept. The other
    // kind of quote may stand inside, and no second byte of a GBK character equals a quote.
    const std::size_t end = rest.find(rest[0], 1);
    if (end == std::string_view::npos) throw bad_expression("引号不成对");
    return {Token::Kind::kText, std::string(take(rest, end + 1).substr(1, end - 1))};
  }
  for (const Spelling& spelling : kSymbols) {
    if (lower_case(rest.substr(0, spelling.written.size())) == spelling.written) {
      take(rest, spelling.written.size());
      return {Token::Kind::kSymbol, std::string(spelling.symbol)};
    }
  }
  // Takes the whole character, so that the message does not show half of a two-byte one.
  const GbkView character = GbkView::of_bytes(rest.substr(0, gbk_character_size(rest, 0)));
  throw bad_expression("不能识别“" + character.utf8() + "”");
}

}  // namespace

std::vector<Token> tokens_of(GbkView expression) {
  std::vector<Token> tokens;
  for (std::string_view rest = expression.trimmed().bytes(); !rest.empty();) {
    tokens.push_back(take_token(rest));
    take_while(rest, [](char c) { return c == ' ' || c == '\t'; });
  }
  // An empty expression yields this token alone, which the parser reports as incomplete.
  tokens.push_back({Token::Kind::kEnd, ""});
  return tokens;
}

}  // namespace vemo
