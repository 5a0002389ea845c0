#include "table/gbk.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>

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

std::size_t first_non_gbk_byte(std::string_view bytes) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Runs of ASCII are passed eight bytes at a time.
    if (at + kWordSize <= size && (word_at(data + at) & eight(0x80)) == 0) {
      at += kWordSize;
      continue;
    }
    const auto first = static_cast<unsigned char>(data[at]);
    // 80 is a character of its own, the euro sign of code page 936.
    if (first <= 0x80) {
      ++at;
      continue;
    }
    if (first == 0xFF || at + 1 == size) return at;
    const auto second = static_cast<unsigned char>(data[at + 1]);
    if (second < 0x40 || second == 0x7F || second == 0xFF) return at;
    at += 2;
  }
  return std::string_view::npos;
}

GbkView without_cut_character(GbkView text) {
  const std::string_view bytes = text.bytes();
  if (bytes.empty()) return text;
  const auto last = static_cast<unsigned char>(bytes.back());
  if (last <= 0x80 || last == 0xFF) return text;
  return first_non_gbk_byte(bytes) + 1 == bytes.size()
             ? GbkView::of_bytes(bytes.substr(0, bytes.size() - 1))
             : text;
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
