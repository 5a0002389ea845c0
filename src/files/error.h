#pragma once

#include <stdexcept>
#include <string>

#include "files/utf8.h"

namespace vemo {

/// What went wrong. The values are the error numbers that the user sees.
enum class Fault {
  kFileMissing = 1,
  kFileAccess = 2,
  kDamagedFile = 3,
  kFieldMissing = 4,
  kBadValue = 5,
  kNumberTooWide = 6,
  kBadCondition = 7,
  kBadInstallation = 8,
  kInternal = 9,
};

/// The one exception of the program. Its message is Chinese, fit to be shown as it stands, and
/// names the file, the record and the field as far as they are known. Bytes of a file that found
/// their way into it are escaped, so that it is shown whole.
class Error : public std::runtime_error {
 public:
  Error(Fault fault, const std::string& message, const char* source_file = __builtin_FILE(),
        int source_line = __builtin_LINE())
      : std::runtime_error(escaped_for_display(message)),
        fault_(fault),
        source_file_(source_file),
        source_line_(source_line) {}

  Fault fault() const { return fault_; }
  const char* source_file() const { return source_file_; }
  int source_line() const { return source_line_; }

  /// The same error with `place` in front of its message, for a caller that knows more of where
  /// it happened.
  Error at(const std::string& place) const {
    return {fault_, place + "：" + what(), source_file_, source_line_};
  }

 private:
  Fault fault_;
  const char* source_file_;
  int source_line_;
};

}  // namespace vemo
