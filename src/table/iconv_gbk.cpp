#include <iconv.h>

#include <cstdint>

#include "files/error.h"
#include "table/gbk_conversion.h"

namespace vemo::gbk_conversion {
namespace {

class Converter {
 public:
  Converter(const char* from, const char* to) : handle_(iconv_open(to, from)) {
    if (reinterpret_cast<std::intptr_t>(handle_) == -1) {
      throw Error(Fault::kBadInstallation, "系统不支持GBK编码");
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(handle_); }

  /// Converts as far as it can and returns the rest, which begins with the offending character.
  std::string_view append(std::string_view input, std::string& output) const {
    const std::size_t start = output.size();
    std::size_t room = input.size() * 3;
    output.resize(start + room);
    char* in = const_cast<char*>(input.data());  // iconv() does not write through it.
    std::size_t left = input.size();
    char* out = output.data() + start;
    iconv(handle_, &in, &left, &out, &room);
    output.resize(output.size() - room);
    return input.substr(input.size() - left);
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::string_view append_utf8(std::string_view gbk, std::string& utf8) {
  thread_local const Converter converter("GBK", "UTF-8");
  return converter.append(gbk, utf8);
}

bool append_gbk(std::string_view utf8, std::string& gbk) {
  thread_local const Converter converter("UTF-8", "GBK");
  return converter.append(utf8, gbk).empty();
}

}  // namespace vemo::gbk_conversion
