/*
 * Turns TOML text into tables and lists, and reports text that does not parse or a node of the
 * wrong type as a kBadInstallation error with its line.
 */
#include "report/toml_file.h"

#include <fmt/core.h>

#include "files/error.h"

namespace vemo {
namespace {

Error misplaced(const toml::node& node, std::string_view expected) {
  return {Fault::kBadInstallation, fmt::format("第{}行应为{}", node.source().begin.line, expected)};
}

}  // namespace

toml::table read_toml(const Folder& folder, std::string_view file) {
  try {
    return toml::parse(folder.read(file)->bytes());
  } catch (const toml::parse_error& error) {
    throw Error(
        Fault::kBadInstallation,
        fmt::format("{}第{}行格式不对：{}", file, error.source().begin.line, error.description()));
  }
}

const toml::array& items_of(toml::node_view<const toml::node> list) {
  // Static, because the function returns a reference: the array for an absent key has to outlive
  // the call.
  static const toml::array kNone;
  if (!list) return kNone;
  if (!list.is_array()) throw misplaced(*list.node(), "列表");
  return *list.as_array();
}

std::vector<std::string> texts_of(toml::node_view<const toml::node> list) {
  std::vector<std::string> texts;
  for (const toml::node& item : items_of(list)) {
    // One item of another type rejects the whole list; nothing is converted to text.
    if (!item.is_string()) throw misplaced(item, "文字");
    texts.push_back(item.as_string()->get());
  }
  return texts;
}

}  // namespace vemo
