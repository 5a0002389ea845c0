#pragma once

#include <fmt/core.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vemo {

/// The file that the writers of a race replace.
inline constexpr std::string_view kRaceFile = "race.dbf";

/// Who wrote a file of a race, and when.
struct RaceRound {
  int writer = 0;
  int round = 0;
  bool operator==(const RaceRound&) const = default;
};

inline char race_byte(int writer, int round, std::size_t at) {
  return static_cast<char>('a' + (static_cast<std::size_t>(writer * 31 + round * 7) + at) % 26);
}

/// A file of `size` bytes, after a line that says who wrote it, and when.
inline std::string race_file(int writer, int round, std::size_t size) {
  std::string contents = fmt::format("{} {} {}\n", writer, round, size);
  for (std::size_t at = 0; at < size; ++at) contents += race_byte(writer, round, at);
  return contents + "\nend\n";
}

/// Who wrote `contents`; nothing if it is not whole, or is a mixture.
inline std::optional<RaceRound> race_round_of(std::string_view contents) {
  RaceRound found;
  std::size_t size = 0;
  const std::size_t line_end = contents.find('\n');
  if (line_end == std::string_view::npos ||
      std::sscanf(std::string(contents.substr(0, line_end)).c_str(), "%d %d %zu", &found.writer,
                  &found.round, &size) != 3) {
    return std::nullopt;
  }
  return contents == race_file(found.writer, found.round, size) ? std::optional(found)
                                                                : std::nullopt;
}

}  // namespace vemo
