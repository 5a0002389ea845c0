#include "table/gbk.h"

#include <fmt/core.h>

#include <algorithm>

#include "files/error.h"
#include "table/gbk_conversion.h"

namespace vemo {
namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char byte) { return byte < 0x80; });
}

}  // namespace

GbkView GbkView::trimmed() const {
  std::string_view rest = trimmed_right().bytes_;
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  return of_bytes(rest);
}

GbkView GbkView::left(std::size_t width) const {
  if (bytes_.size() <= width) return *this;
  std::size_t end = 0;
  while (end + gbk_character_size(bytes_, end) <= width) end += gbk_character_size(bytes_, end);
  return of_bytes(bytes_.substr(0, end));
}

GbkView GbkView::from(std::size_t offset) const {
  std::size_t start = 0;
  while (start < std::min(offset, bytes_.size())) start += gbk_character_size(bytes_, start);
  return of_bytes(bytes_.substr(start));
}

bool GbkView::contains(GbkView part) const {
  for (std::size_t at = 0; at < bytes_.size(); at += gbk_character_size(bytes_, at)) {
    if (bytes_.substr(at).starts_with(part.bytes_)) return true;
  }
  return false;
}

std::string GbkView::utf8() const {
  if (is_ascii(bytes_)) return std::string(bytes_);
  std::string text;
  std::string_view rest = gbk_conversion::append_utf8(bytes_, text);
  while (!rest.empty()) {
    text += "\uFFFD";
    rest = gbk_conversion::append_utf8(rest.substr(gbk_character_size(rest, 0)), text);
  }
  return text;
}

TextFaultAt first_gbk_fault(std::string_view text, bool cut_end_allowed) {
  const std::size_t at = plain_gbk_end<AsciiButNul>(text.data(), 0, text.size());
  if (at == text.size()) return {};
  if (text[at] == '\0') return {TextFault::kNul, at};
  const bool cut_end = at + 1 == text.size() && static_cast<unsigned char>(text[at]) != 0xFF;
  if (cut_end && cut_end_allowed) return {};
  return {TextFault::kNotGbk, at};
}

std::string fault_description(TextFaultAt fault, std::string_view text) {
  const auto byte = static_cast<unsigned char>(text[fault.at]);
  switch (fault.fault) {
    case TextFault::kNone:
      return {};
    case TextFault::kNul:
      return "的文本中有空字节（00）";
    case TextFault::kNotGbk:
      return fmt::format("不是GBK编码的文本：第{}个字节{:02X}不成字", fault.at + 1, byte);
    case TextFault::kControlInCode:
      return fmt::format("是代码，第{}个字节是控制字符{:02X}，写成文本后会变成别的代码",
                         fault.at + 1, byte);
  }
  return {};
}

Gbk padded(GbkView text, std::size_t width) {
  std::string bytes(text.bytes());
  if (bytes.size() < width) bytes.resize(width, ' ');
  return Gbk::of_bytes(std::move(bytes));
}

Gbk upper_case(GbkView text) {
  std::string bytes(text.bytes());
  for (std::size_t at = 0; at < bytes.size(); at += gbk_character_size(bytes, at)) {
    if (bytes[at] >= 'a' && bytes[at] <= 'z') bytes[at] = static_cast<char>(bytes[at] - 'a' + 'A');
  }
  return Gbk::of_bytes(std::move(bytes));
}

std::optional<Gbk> try_to_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return Gbk::of_bytes(std::string(utf8));
  std::string bytes;
  if (!gbk_conversion::append_gbk(utf8, bytes)) return std::nullopt;
  return Gbk::of_bytes(std::move(bytes));
}

Gbk to_gbk(std::string_view utf8) {
  std::optional<Gbk> text = try_to_gbk(utf8);
  if (!text) throw Error(Fault::kBadValue, fmt::format("“{}”含有GBK编码中没有的字符", utf8));
  return *std::move(text);
}

}  // namespace vemo
