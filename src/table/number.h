#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemo {

/// An exact number: a fraction of two 128-bit integers. A figure is its digits over a power of
/// ten, so sums are sums of integers, and a quotient stays exact until it is rounded for storing.
/// A result beyond that range is an error, never a wrong value.
class Number {
 public:
  constexpr Number() = default;
  template <std::integral Integer>
  constexpr Number(Integer value) : numerator_(value) {}

  /// Reads "-12", "3.50" or "1.5E+3", with blanks around it. Nothing if `text` is anything else.
  /// Digits beyond 36 places behind the point are dropped; a number of 10^36 or more is none.
  static std::optional<Number> parse(std::string_view text);
  /// Whether `text` is a number that parse() refuses only for its size.
  static bool too_large(std::string_view text);
  /// The number that `text` begins with, 0 if it begins with none.
  static Number parse_leading(std::string_view text);

  /// Rounded, halves away from zero.
  Number rounded(int decimals = 0) const;
  /// Rounded and written with exactly `decimals` decimals.
  std::string str(int decimals = 0) const;
  /// Rounded; throws if it does not fit.
  std::int64_t whole() const;
  /// For file formats that know no other numbers.
  double approximate() const;

  friend Number operator+(const Number& a, const Number& b) {
    Number sum = a;
    if (a.denominator_ != b.denominator_ ||
        __builtin_add_overflow(a.numerator_, b.numerator_, &sum.numerator_)) {
      return add_unlike(a, b);
    }
    return sum;
  }
  friend Number operator-(const Number& a) { return a * -1; }
  friend Number operator-(const Number& a, const Number& b) { return a + -b; }
  friend Number operator*(const Number& a, const Number& b) {
    return {product(a.numerator_, b.numerator_), product(a.denominator_, b.denominator_)};
  }
  /// Throws if `b` is 0.
  friend Number operator/(const Number& a, const Number& b);
  Number& operator+=(const Number& more) { return *this = *this + more; }

  friend std::strong_ordering operator<=>(const Number& a, const Number& b) {
    if (a.denominator_ == b.denominator_) return a.numerator_ <=> b.numerator_;
    return product(a.numerator_, b.denominator_) <=> product(b.numerator_, a.denominator_);
  }
  friend bool operator==(const Number& a, const Number& b) { return std::is_eq(a <=> b); }

 private:
  __extension__ using Wide = __int128;
  struct Written;

  constexpr Number(Wide numerator, Wide denominator)
      : numerator_(numerator), denominator_(denominator) {}

  static Wide product(Wide a, Wide b) {
    Wide result = 0;
    if (__builtin_mul_overflow(a, b, &result)) throw_overflow();
    return result;
  }
  /// A short cut for parse(): a few digits, perhaps with decimals, and nothing else.
  static std::optional<Number> parse_plain(std::string_view text);
  static Wide power_of_ten(int exponent);
  static Number add_unlike(const Number& a, const Number& b);
  [[noreturn]] static void throw_overflow();

  Wide numerator_ = 0;
  Wide denominator_ = 1;  // Always above 0.
};

}  // namespace vemo
