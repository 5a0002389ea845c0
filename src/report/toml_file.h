#pragma once

#include <toml++/toml.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/folder.h"

// Reading of the TOML files that an office may edit, so that every mistake is named.

namespace vemo {

/// A syntax error is an error that names file and line.
toml::table read_toml(const Folder& folder, std::string_view file);

/// The items of a list; none if the key is absent, an error if it is no list.
const toml::array& items_of(toml::node_view<const toml::node> list);

/// The items of a list of texts.
std::vector<std::string> texts_of(toml::node_view<const toml::node> list);

}  // namespace vemo
