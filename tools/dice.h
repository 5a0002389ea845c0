/*
 * Draws repeatable pseudo-random integers: equal seeds and an equal order of calls give equal
 * results.
 */
#pragma once

#include <cstdint>
#include <iterator>

namespace vemo {

/// The same numbers on every platform, which the standard distributions do not promise.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

  std::int64_t between(std::int64_t low, std::int64_t high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t mixed = (state_ ^ (state_ >> 29U)) * 0xBF58476D1CE4E5B9ULL;
    // The shift leaves 31 bits, so the drawn value is never negative. `high` must not be below
    // `low`: an empty list in one_of() would ask for 0 to -1 and divide by zero.
    return low + static_cast<std::int64_t>(mixed >> 33U) % (high - low + 1);
  }
  std::int64_t percent_of(std::int64_t whole, int low, int high) {
    return whole * between(low, high) / 100;
  }
  template <class List>
  const auto& one_of(const List& list) {
    return list[static_cast<std::size_t>(between(0, std::ssize(list) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace vemo
