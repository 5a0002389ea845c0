#include "table/folder.h"

#include <fmt/core.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "table/error.h"
#include "table/utf8.h"

namespace vemo {

std::vector<std::string> names_in(const Path& folder, std::error_code& error) {
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(text_of(entry->path().filename()));
  }
  return names;
}

Folder::Found Folder::find(std::string_view file) const {
  Found found{path_, true};
  for (const Path& step : path_of(file)) {
    const std::string wanted = lower_case(text_of(step));
    std::optional<std::string> spelling;
    for (const std::string& name : files_->list(found.path)) {
      const bool matches = name.size() == wanted.size() && lower_case(name) == wanted;
      if (matches && (!spelling || name > *spelling)) spelling = name;
    }
    found = {found.path / path_of(spelling.value_or(text_of(step))), spelling.has_value()};
  }
  return found;
}

Path Folder::locate(std::string_view file) const { return find(file).path; }

bool Folder::has(std::string_view file) const { return find(file).exists; }

std::shared_ptr<const FileContents> Folder::read(std::string_view file) const {
  const Found found = find(file);
  if (!found.exists) throw Error(Fault::kFileMissing, fmt::format("找不到文件{}", file));
  return files_->read(found.path);
}

}  // namespace vemo
