#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vemo {

struct BenchmarkCase {
  std::string_view command;
  /// All that a clerk types from its start to its end, as type_ahead() takes it.
  std::string keys;
  /// The time allowed on 100,000 units, in durable copies of the first table that it reads.
  int allowed_copies;
  /// The files that it reads, with blanks between them. Those of the medium begin with "~/".
  std::string_view reads;
  /// A file that only a run that got through writes; empty for a command that only shows.
  std::string_view writes;
};

/// Each finds what it reads as the office was made, whichever ran before it, so that each can be
/// timed alone. `medium` is the home folder.
std::vector<BenchmarkCase> benchmark_cases(const std::string& medium);

}  // namespace vemo
