#pragma once

#include <string>
#include <vector>

#include "table/gbk.h"

namespace vemo {

struct Token {
  enum class Kind { kName, kNumber, kText, kSymbol, kEnd };

  Kind kind;
  /// Names in lower case, texts without their quotes. The words "and", "or" and "not" are
  /// symbols, whether or not they were written between dots, and so are ".t." and ".f.".
  std::string bytes;
};

/// Always ends with a token of kind kEnd.
std::vector<Token> tokens_of(GbkView expression);

}  // namespace vemo
