// vemo-sample DIR [COUNT]: writes invented units into DIR as ordinary backup files, to be loaded
// through the menu's merge and history import.

#include <fmt/core.h>

#include <exception>
#include <optional>

#include "common/installation.h"
#include "common/table_definition.h"
#include "common/unit_table.h"
#include "sample_units.h"

namespace vemo {
namespace {

struct Backup {
  std::string_view name;
  std::string_view layout;
  int months;
};

// Oldest first.
constexpr Backup kBackups[] = {
    {"vemo15", kAnnualUnits, 12},     {"vemod1603", kPeriodicUnits, 3},
    {"vemod1606", kPeriodicUnits, 6}, {"vemod1609", kPeriodicUnits, 9},
    {"vemo16", kAnnualUnits, 12},     {"vemod1703", kPeriodicUnits, 3},
    {"vemod1706", kPeriodicUnits, 6},
};

void write_backups(const Folder& folder, std::size_t count) {
  const Folder sources(system_files(), installation_sources());
  folder.files().create_folder(folder.path());
  Sample sample{.count = count};
  for (const Backup& backup : kBackups) {
    sample.months = backup.months;
    write_sample_units(folder, backup.name, read_table_definition(sources, backup.layout).schema,
                       sample);
    fmt::print("{}：{}个单位\n", folder.locate(table_file(backup.name)).string(), count);
    // From one report to the next, one unit in a hundred closes and another opens.
    sample.first_number += count / 100 + 1;
    ++sample.edition;
  }
}

}  // namespace
}  // namespace vemo

int main(int argc, char* argv[]) {
  const std::optional<vemo::Number> count = vemo::Number::parse(argc == 3 ? argv[2] : "200");
  if (argc < 2 || argc > 3 || argv[1][0] == '-' || !count || *count < 0) {
    fmt::print(stderr,
               "用法：vemo-sample 目录 [单位数]\n在目录中生成虚构单位的年报和定报备份文件。\n");
    return 2;
  }
  try {
    vemo::write_backups({vemo::system_files(), argv[1]}, static_cast<std::size_t>(count->whole()));
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
