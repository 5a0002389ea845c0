/*
 * Makes a series of backups with invented units and, from them, a start folder that looks like an
 * office at work. Filling the office sets its parameters, writes the backups, loads them into the
 * history and current tables, and then derives from the current tables the files that outside
 * systems would supply. The loads need the backups and the exports need the loaded tables, so this
 * order must stay.
 */
#include "sample_office.h"

#include <fmt/core.h>

#include "common/installation.h"
#include "common/parameters.h"
#include "common/table_definition.h"
#include "common/unit_table.h"
#include "exchange/platform_mappings.h"
#include "files/utf8.h"
#include "sample_forms.h"
#include "sample_units.h"
#include "table/delimited_text.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

// `months` is how many months of wages the figures cover. Periodic reports count from January, so
// vemod1609 has 9.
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

void load(const Table& backup, const Folder& lj, std::string_view table) {
  write_table(lj, table, backup.schema(), backup.records(), Durability::kWorkFile);
}

/// The files in which the unified platform would export `units`.
void write_platform_exports(const Table& units, const PlatformMapping& mapping,
                            const Folder& medium) {
  for (const PlatformExport& file : mapping.exports) {
    const Schema layout = Table(units.folder(), "zh/" + lower_case(file.name)).schema();
    // `from` and `to` are matched by position: the unit's b01 fills the key column, then each
    // mapping entry for this very file adds one field to both. Adding to only one would shift
    // every later pair.
    Fields from = units.fields("b01");
    Fields to = layout.fields(kPlatformKey);
    for (const MappedColumn& mapped : mapping.columns) {
      if (mapped.source != file.name) continue;
      from.push_back(units.field(mapped.field));
      to.push_back(layout.field(mapped.column));
    }
    const FieldCopier copier(from, to);
    TableWriter writer(medium, file.name, layout, Durability::kWorkFile);
    RecordBuffer row(layout);
    for (const Record unit : units.records()) {
      copier.copy(unit, row);
      writer.add(row);
    }
    writer.commit();
  }
}

void set_parameters(const Folder& lj) {
  const Table data(lj, kParameters);
  update_table(data, [&](RecordBuffer& office) {
    office.set(data.field("cs3"), "0001");
    for (const Field& name : data.fields("b02 dwmc")) office.set(name, to_gbk("临江市统计局"));
    // Year and month agree with vemod1706, the newest backup, which becomes the current periodic
    // table.
    office.set(data.field("year"), "2017");
    office.set(data.field("mom"), 6);
  });
}

}  // namespace

void write_sample_backups(const Folder& medium, std::size_t count) {
  check_folder_name(medium.path());
  const Folder sources(system_files(), installation_sources());
  medium.files().create_folder(medium.path());
  // With 200 units, the step of 200 / 100 + 1 = 3 makes the seven reports start at 0, 3, 6 and so
  // on up to 18, so neighbours share 197 units. The step is at least 1 however small `count` is.
  Sample sample{.count = count};
  for (const Backup& backup : kBackups) {
    sample.months = backup.months;
    write_sample_units(medium, backup.name, read_table_definition(sources, backup.layout).schema,
                       sample);
    // From one report to the next, one unit in a hundred closes and another opens.
    sample.first_number += count / 100 + 1;
    ++sample.edition;
  }
}

void fill_sample_office(const Folder& lj, const Folder& medium, std::size_t count) {
  set_parameters(lj);
  write_sample_backups(medium, count);
  for (const Backup& backup : kBackups) {
    // Each backup becomes a history table with a trailing b, such as ld/vemo15b. The newest of
    // each layout is loaded a second time below, as the current table.
    load(Table(medium, backup.name), lj, fmt::format("ld/{}b", backup.name));
  }
  load(Table(medium, "vemo16"), lj, kAnnualUnits);
  load(Table(medium, "vemod1706"), lj, kPeriodicUnits);
  write_sample_forms(lj, count);

  const Table annual(lj, kAnnualUnits);
  const Table periodic(lj, kPeriodicUnits);
  write_platform_exports(periodic, periodic_mapping(), medium);
  write_platform_exports(periodic, municipal_periodic_mapping(), medium);
  write_platform_exports(annual, annual_mapping(), medium);
  write_platform_exports(annual, municipal_annual_mapping(), medium);
  write_delimited(medium, "MLK.txt", annual.records(), annual.fields("qx b01 b02"),
                  Durability::kWorkFile);
  // As far as line 07 of form I202; the first unit stands in for the heading.
  write_delimited(medium, "vemo30d.txt", periodic.records(),
                  periodic.fields("b01 no b80 b06 b08 b07 b001 b02 w01 w20 w05 w06 w21 w07"),
                  Durability::kWorkFile);
}

}  // namespace vemo
