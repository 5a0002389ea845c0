#include "common/installation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/parameters.h"
#include "common/table_definition.h"
#include "files/error.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

constexpr std::string_view kFolders[] = {"icon", "ld", "lz", "sjbf", "zh"};

bool holds_sources(const Folder& folder) {
  return folder.has(std::string(kParameters).append(kTableSourceSuffix));
}

std::vector<std::string> source_files(const Folder& sources) {
  std::vector<std::string> files;
  for (const std::string& name : sources.files().list(sources.path())) {
    if (std::find(std::begin(kFolders), std::end(kFolders), name) == std::end(kFolders)) {
      files.push_back(name);
      continue;
    }
    for (const std::string& inner : sources.files().list(sources.path() / name)) {
      files.push_back(std::string(name).append("/").append(inner));
    }
  }
  return files;
}

bool install_file(const Folder& sources, std::string_view file, const Folder& lj,
                  Durability durability) {
  if (!file.ends_with(kTableSourceSuffix)) {
    if (lj.has(file)) return false;
    write_file(lj, file, sources.read(file)->bytes(), durability);
    return true;
  }
  const std::string_view name = file.substr(0, file.size() - kTableSourceSuffix.size());
  if (lj.has(table_file(name))) return false;
  const TableDefinition table = read_table_definition(sources, name);
  write_table(lj, name, table.schema, records_of(table.rows), durability);
  return true;
}

}  // namespace

Path installation_sources() {
  const Path installed = program_folder() / VEMO_INSTALLED_SOURCES;
  return holds_sources({system_files(), installed}) ? installed : Path(VEMO_SOURCE_TREE_SOURCES);
}

std::size_t install(const Path& sources, const Folder& lj, Durability durability) {
  const Folder from(lj.files(), sources);
  if (!holds_sources(from)) throw Error(Fault::kFileMissing, "找不到安装数据" + text_of(sources));

  for (const std::string_view folder : kFolders) lj.create_folder(folder);
  std::size_t added = 0;
  for (const std::string& file : source_files(from)) {
    if (install_file(from, file, lj, durability)) ++added;
  }
  return added;
}

}  // namespace vemo
