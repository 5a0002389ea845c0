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

  /// The number that the operating system gave the failure (errno, or a Windows error code); 0
  /// where the program found the fault itself.
  long long system_code() const { return system_code_; }

  /// The same error, as the operating system's failure `code`.
  Error from_system(long long code) const {
    Error error = *this;
    error.system_code_ = code;
    return error;
  }

  /// The same error with `place` in front of its message, for a caller that knows more of where
  /// it happened.
  Error at(const std::string& place) const {
    return Error(fault_, place + "：" + what(), source_file_, source_line_)
        .from_system(system_code_);
  }

 private:
  Fault fault_;
  long long system_code_ = 0;
  const char* source_file_;
  int source_line_;
};

}  // namespace vemo
