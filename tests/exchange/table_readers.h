#pragma once

#include <string>
#include <string_view>

#include "common/unit_table.h"
#include "exchange/commands.h"
#include "history/commands.h"
#include "quarterly/commands.h"
#include "quarterly/tables.h"

namespace vemo {

/// A command that reads a table file from outside into a table of the office.
struct TableReader {
  const char* name;
  void (*command)(Context&);
  std::size_t kind;
  std::string file;
  std::string_view table;
  /// The columns of the key, and what follows the first letter of a key value.
  std::string key;
  std::string key_rest;
  /// Three figures, as named in the file and the table alike.
  std::string figures;
  /// A text column of the file, and the field of the table that it fills.
  std::string text;
  std::string text_field;
  /// The widest code that the table takes.
  std::size_t code_width;
  /// Another file that the command reads, and its columns; it holds the same keys.
  std::string other_file = {};
  std::string other_columns = {};
};

/// The readers of backups, of this program or another one.
inline const TableReader kBackupReaders[] = {
    {"annual_merge", xq22, 0, "vemo16.dbf", kAnnualUnits, "B01:C:12", "", "w01 w12 w13", "B02:C:80",
     "b02", 9},
    {"periodic_merge", xq22d, 0, "vemod1703.dbf", kPeriodicUnits, "B01:C:12", "", "w01 w12 w13",
     "B02:C:80", "b02", 9},
    {"history", ls11, 0, "vemo15.dbf", "ld/vemo15b", "B01:C:12", "", "w01 w12 w13", "B02:C:80",
     "b02", 9},
    {"i202_merge", hbdb, 0, "ld1s1703.dbf", kI202Data, "A1:C:12 A5:C:2", "|99", "d1 d2 d3",
     "A:C:80", "a", 10},
};

/// The unified platform's import of units that are not above-size, through its staging tables.
inline const TableReader kPlatformReader = {
    "platform_import",    zhdb_n5,       0,  "I1022a.dbf",
    kAnnualUnits,         "ZZJGDM:C:18", "", "C01_1 C02_1 C03_1",
    "DWMC:C:80",          "b02",         9,  "I1011a.dbf",
    "ZZJGDM:C:9 B302:C:6"};

}  // namespace vemo
