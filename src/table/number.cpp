#include "table/number.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

#include "files/error.h"

namespace vemo {
namespace {

// With these limits whatever is read fits the integers of a Number.
constexpr int kMostDigits = 36;
constexpr int kLargestExponent = 36;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view without_leading_blanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

/// The length of the sign, digits and decimal point that `text` begins with.
std::size_t mantissa_size(std::string_view text) {
  std::size_t size = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  while (size < text.size() && is_digit(text[size])) ++size;
  if (size < text.size() && text[size] == '.') ++size;
  while (size < text.size() && is_digit(text[size])) ++size;
  return size;
}

/// The exponent behind a mantissa, if `text` is one. A huge one stays huge.
std::optional<int> parse_exponent(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] != 'E' && text[0] != 'e') return std::nullopt;
  text.remove_prefix(text.substr(1).starts_with('+') ? 2 : 1);
  int exponent = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, exponent);
  if (read.ptr != end || text.empty() || !is_digit(text.back())) return std::nullopt;
  if (read.ec == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<int>::min() / 2
                                 : std::numeric_limits<int>::max() / 2;
  }
  return read.ec == std::errc() ? std::optional(exponent) : std::nullopt;
}

}  // namespace

/// A number as it is written: its significant digits, and the powers of ten of the first and the
/// last of them.
struct Number::Written {
  Wide digits = 0;
  int first_power = std::numeric_limits<int>::min();
  int last_power = 0;
  bool negative = false;

  /// Reads the mantissa and exponent of `text`, whose blanks are gone; nothing if it is no number.
  /// Digits below the smallest power that a Number keeps are dropped, which changes nothing once
  /// the value is rounded to a field's decimals.
  static std::optional<Written> of(std::string_view text) {
    const std::string_view mantissa = text.substr(0, mantissa_size(text));
    const std::optional<int> exponent = parse_exponent(text.substr(mantissa.size()));
    const auto count = static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(), is_digit));
    if (!exponent || count == 0) return std::nullopt;

    const std::size_t point = mantissa.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    Written written{.negative = mantissa[0] == '-'};
    bool significant = false;
    int power = *exponent - decimals + count;
    for (const char c : mantissa) {
      if (!is_digit(c)) continue;
      --power;
      if (!significant) {
        if (c == '0') continue;
        significant = true;
        written.first_power = power;
        // A number out of range needs no digits to be called so.
        if (written.too_large()) return written;
      }
      if (power < -kMostDigits || written.first_power - power >= kMostDigits) break;
      written.digits = written.digits * 10 + (c - '0');
      written.last_power = power;
    }
    return written;
  }

  bool too_large() const { return first_power >= kLargestExponent; }

  Number number() const {
    const Wide value = negative ? -digits : digits;
    return last_power >= 0 ? Number(value * power_of_ten(last_power), 1)
                           : Number(value, power_of_ten(-last_power));
  }
};

std::optional<Number> Number::parse(std::string_view text) {
  text = without_leading_blanks(text);
  if (const std::optional<Number> plain = parse_plain(text)) return plain;
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  const std::optional<Written> written = Written::of(text);
  if (!written || written->too_large()) return std::nullopt;
  return written->number();
}

bool Number::too_large(std::string_view text) {
  text = without_leading_blanks(text);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  const std::optional<Written> written = Written::of(text);
  return written && written->too_large();
}

std::optional<Number> Number::parse_plain(std::string_view text) {
  constexpr std::size_t kSafeDigits = 18;
  if (text.empty() || text.size() > kSafeDigits || !is_digit(text[0])) return std::nullopt;
  std::int64_t digits = 0;
  std::size_t at = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) digits = digits * 10 + (text[at] - '0');
  if (at < text.size() && text[at++] != '.') return std::nullopt;

  // Without the zeros at its end "12.000" is a whole number, which is the fastest to work with.
  while (text.size() > at && text.back() == '0') text.remove_suffix(1);
  std::int64_t scale = 1;
  for (; at < text.size() && is_digit(text[at]); ++at, scale *= 10) {
    digits = digits * 10 + (text[at] - '0');
  }
  return at == text.size() ? std::optional(Number(digits, scale)) : std::nullopt;
}

Number Number::parse_leading(std::string_view text) {
  text = without_leading_blanks(text);
  return parse(text.substr(0, mantissa_size(text))).value_or(0);
}

Number Number::rounded(int decimals) const {
  const Wide scale = power_of_ten(decimals);
  if (scale == denominator_) return *this;
  const Wide scaled = product(numerator_, scale);
  const Wide remainder = scaled % denominator_;
  const Wide distance = remainder < 0 ? -remainder : remainder;
  const int away = scaled < 0 ? -1 : 1;
  return {scaled / denominator_ + (distance >= denominator_ - distance ? away : 0), scale};
}

std::string Number::str(int decimals) const {
  const bool whole = denominator_ == 1;
  const Wide scaled = whole ? numerator_ : rounded(decimals).numerator_;
  const auto narrow = static_cast<std::int64_t>(scaled);
  std::string text = narrow == scaled ? fmt::format_int(narrow).str() : fmt::format("{}", scaled);
  if (decimals == 0) return text;

  const auto places = static_cast<std::size_t>(decimals);
  if (whole) {
    text += '.';
    while (decimals-- > 0) text += '0';
    return text;
  }
  const std::size_t sign = scaled < 0 ? 1 : 0;
  if (text.size() - sign <= places) text.insert(sign, places + 1 - (text.size() - sign), '0');
  text.insert(text.size() - places, 1, '.');
  return text;
}

std::int64_t Number::whole() const {
  const Wide value = rounded().numerator_;
  if (value != static_cast<std::int64_t>(value)) throw_overflow();
  return static_cast<std::int64_t>(value);
}

double Number::approximate() const {
  return static_cast<double>(numerator_) / static_cast<double>(denominator_);
}

Number operator/(const Number& a, const Number& b) {
  if (b.numerator_ == 0) throw Error(Fault::kBadValue, "除数为零");
  const int sign = b.numerator_ < 0 ? -1 : 1;
  return a * Number(b.denominator_ * sign, Number::product(b.numerator_, sign));
}

Number::Wide Number::power_of_ten(int exponent) {
  Wide power = 1;
  for (int i = 0; i < exponent; ++i) power = product(power, 10);
  return power;
}

Number Number::add_unlike(const Number& a, const Number& b) {
  Wide common = a.denominator_;
  for (Wide rest = b.denominator_; rest != 0;) common = std::exchange(rest, common % rest);
  const Wide for_a = b.denominator_ / common;
  const Wide for_b = a.denominator_ / common;
  Wide sum = 0;
  if (__builtin_add_overflow(product(a.numerator_, for_a), product(b.numerator_, for_b), &sum)) {
    throw_overflow();
  }
  return {sum, product(a.denominator_, for_a)};
}

void Number::throw_overflow() { throw Error(Fault::kNumberTooWide, "数值太大，无法计算"); }

}  // namespace vemo
