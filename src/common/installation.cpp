/*
 * Fills a start folder from a folder of sources, turning table sources into tables and copying
 * other files byte for byte. install() lists the sources, checks all target names, makes the
 * subfolders and only then writes, skipping what exists. check_folder_name() can also be called
 * alone, to test a folder before it is used.
 */
#include "common/installation.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/parameters.h"
#include "common/table_definition.h"
#include "files/error.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

// Used twice: install() creates these folders, and source_files() looks inside them. A source
// folder left out here would be listed as if it were a file.
constexpr std::string_view kFolders[] = {"icon", "ld", "lz", "sjbf", "zh"};

// The source of the parameter table stands for the whole set: a folder without it does not count
// as a source folder.
bool holds_sources(const Folder& folder) {
  return folder.has(std::string(kParameters).append(kTableSourceSuffix));
}

// Goes one level deep: a file x in ld is listed as "ld/x", and the folder itself is not listed.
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

/// The name in the start folder of the installed `file`.
std::string installed_name(std::string_view file) {
  if (!file.ends_with(kTableSourceSuffix)) return std::string(file);
  return table_file(file.substr(0, file.size() - kTableSourceSuffix.size()));
}

/// Refuses, before anything is made, a start folder in which a file that is to be written, or its
/// writer's temporary, would have a longer name than the system takes.
void check_names(const Folder& lj, const std::vector<std::string>& files) {
  check_folder_name(lj.path());
  for (const std::string& file : files) {
    const Path target = lj.path() / path_of(installed_name(file));
    // The temporary is tested too, since its name can be too long where that of the target still
    // fits.
    if (is_too_long(target) || is_too_long(temporary_beside(target))) {
      throw Error(Fault::kFileAccess, fmt::format("无法写入{}：文件名或路径太长", text_of(target)));
    }
  }
}

bool install_file(const Folder& sources, std::string_view file, const Folder& lj,
                  Durability durability) {
  if (!file.ends_with(kTableSourceSuffix)) {
    if (lj.has(file)) return false;
    write_file(lj, file, sources.read(file)->bytes(), durability);
    return true;
  }
  const std::string_view name = file.substr(0, file.size() - kTableSourceSuffix.size());
  // Looks for the finished table, not its source, so a table with the user's data is never
  // replaced.
  if (lj.has(table_file(name))) return false;
  const TableDefinition table = read_table_definition(sources, name);
  write_table(lj, name, table.schema, records_of(table.rows), durability);
  return true;
}

}  // namespace

void check_folder_name(const Path& folder) {
  // Below the drive, or the share, which has names of its own.
  for (const Path& step : folder.relative_path()) {
    const std::string name = text_of(step);
    // These steps would otherwise be refused below for ending in a dot.
    if (name == "." || name == "..") continue;
    if (const std::size_t at = name.find_first_of(characters_not_in_names());
        at != std::string::npos) {
      throw Error(Fault::kFileAccess,
                  fmt::format("无法建立{}：目录名中有“{}”，文件名和目录名中不能有{}",
                              text_of(folder), name[at], characters_not_in_names()));
    }
    if (name.ends_with(' ') || name.ends_with('.')) {
      throw Error(Fault::kFileAccess,
                  fmt::format("无法建立{}：目录名的末尾不能是空格或句点", text_of(folder)));
    }
    if (names_a_device(name)) {
      throw Error(Fault::kFileAccess,
                  fmt::format("无法建立{}：{}是设备名，不能用作目录名", text_of(folder), name));
    }
  }
}

Path installation_sources() {
  const Path installed = program_folder() / VEMO_INSTALLED_SOURCES;
  // The fallback is returned unchecked; install() throws if it holds no sources either.
  return holds_sources({system_files(), installed}) ? installed : Path(VEMO_SOURCE_TREE_SOURCES);
}

std::size_t install(const Path& sources, const Folder& lj, Durability durability) {
  const Folder from(lj.files(), sources);
  if (!holds_sources(from)) throw Error(Fault::kFileMissing, "找不到安装数据" + text_of(sources));

  const std::vector<std::string> files = source_files(from);
  // Must precede create_folder(), so that a refused name leaves the disk as it was.
  check_names(lj, files);
  for (const std::string_view folder : kFolders) lj.create_folder(folder);
  std::size_t added = 0;
  for (const std::string& file : files) {
    // Files already present are not counted, so a run that finds nothing missing returns 0, and
    // one after a failure part way adds the rest.
    if (install_file(from, file, lj, durability)) ++added;
  }
  return added;
}

}  // namespace vemo
