#pragma once

#include <string_view>

#include "files/folder.h"
#include "table/record.h"

namespace vemo {

/// A table as its source text under install/ gives it; docs/file-formats.md describes the keys.
struct TableDefinition {
  Schema schema;
  RecordBuffers rows;
};

/// What the source of the table "ld/vemo" is called: "ld/vemo" and this.
constexpr std::string_view kTableSourceSuffix = ".dbf.toml";

/// Reads the source of the table `name`. Every mistake in it is an error that names the file; a
/// text too long for its field is one.
TableDefinition read_table_definition(const Folder& sources, std::string_view name);

}  // namespace vemo
