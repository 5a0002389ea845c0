/*
 * Builds the table of timed commands: what is typed, how long it may take, which files it reads
 * and which file shows that it got through. The key scripts are put together first from a few
 * shared pieces, then each row picks a script and a time allowance. An export such as xq21, which
 * writes ~/vemo16.dbf, stands before xq22, which reads that file.
 */
#include "benchmark_cases.h"

#include "typist.h"

namespace vemo {

// The views in a row point at string literals and so outlive the call, while `keys` owns its text
// because it is joined here. `medium` goes into the keys of some rows and is typed one character
// at a time, so it must be ASCII, as type_ahead() expects.
std::vector<BenchmarkCase> benchmark_cases(const std::string& medium) {
  // Allowances are multiples of the time for a durable copy of the first file under `reads`, so
  // the order of names there matters. If copying ld/vemo.dbf takes 3 seconds, m20 may take 12.
  constexpr int kAudit = 4;
  constexpr int kSummary = 8;
  constexpr int kImport = 15;
  // Rows that only show something leave out `writes`, which is then an empty view; m10 saves and
  // so names its table.
  constexpr int kOpening = 2;

  // Made a string because a literal and a string_view cannot be joined with +.
  const std::string esc(kEscapeKey);
  const std::string audit = " " + esc;
  const std::string comparison = audit + esc;
  // Three Returns, then Escape. For the medium /home/a the longer script below types Return,
  // /home/a/, Return and then these four keys.
  const std::string transfer = "\n\n\n" + esc;
  // With a slash at its end, so that the folder dialog takes the folder itself, not the one above
  // it with the folder chosen in it.
  const std::string transfer_from_medium = "\n" + medium + "/\n" + transfer;
  const std::string one_choice = "\n" + esc + esc;

  // clang-format off
  return {
      {"m20",   audit,       kAudit, "ld/vemo.dbf",  "ld/cwc.dbf"},
      {"m21",   audit,       kAudit, "ld/vemo.dbf",  "ld/cwc.dbf"},
      {"m21y",  audit,       kAudit, "ld/vemo.dbf",  "ld/cwc.dbf"},
      {"m211",  audit,       kAudit, "ld/vemo.dbf",  "ld/cwc.dbf"},
      {"m212",  audit,       kAudit, "ld/vemo.dbf",  "ld/cwc2.dbf"},
      {"m212y", audit,       kAudit, "ld/vemo.dbf",  "ld/cwc2.dbf"},
      {"d21a",  audit,       kAudit, "ld/vemod.dbf", "ld/cwc.dbf"},
      {"d212",  esc + audit, kAudit, "ld/vemod.dbf", "ld/cwc2.dbf"},
      {"ld312", "\n",        kAudit, "lz/ld1.dbf lz/ld3.dbf", "lz/ldcc.dbf"},
      {"ld313", "\n",        kAudit, "lz/ld1.dbf",   "lz/ldcc.dbf"},

      {"m32p",  "\n", kSummary, "ld/vemo.dbf",  "ld/hbt10a.dbf"},
      {"m32py", "\n", kSummary, "ld/vemo.dbf",  "ld/hbt10a.dbf"},
      {"m32p3", "\n", kSummary, "ld/vemo.dbf",  "ld/hbt10a.dbf"},
      {"m33p",  "\n", kSummary, "ld/vemo.dbf",  "ld/ghbt10a.dbf"},
      {"gjhz",  "\n", kSummary, "ld/vemo.dbf",  "ld/vemohy.dbf"},
      {"d32p",  "\n", kSummary, "ld/vemod.dbf", "ld/hbt10a.dbf"},

      {"xq21",    transfer, kSummary, "ld/vemo.dbf",  "~/vemo16.dbf"},
      {"zhdb_n2", transfer, kSummary, "ld/vemo.dbf",  "~/LD1011.txt"},
      {"zhdb_n3", transfer, kSummary, "ld/vemo.dbf",  "~/I102.txt"},
      {"zhdb_n",  transfer, kSummary, "ld/vemo.dbf",  "~/ld101.txt"},
      {"zhdb_d3", transfer, kSummary, "ld/vemod.dbf", "~/I2021706.txt"},
      {"zhdb_d2", transfer, kSummary, "ld/vemod.dbf", "~/LD1011.txt"},
      {"xq21d",   transfer, kSummary, "ld/vemod.dbf", "~/vemod1706.dbf"},

      {"compare_annual_prev_year",     comparison, kSummary, "ld/vemo.dbf ld/vemo15b.dbf",     "ld/vemobj.dbf"},
      {"compare_periodic_prev_period", comparison, kSummary, "ld/vemod.dbf ld/vemod1703b.dbf", "ld/vemobj.dbf"},

      {"xq22",    transfer_from_medium, kImport, "ld/vemo.dbf ~/vemo16.dbf", "ld/vemo.dbf"},
      {"xq22d",   transfer_from_medium, kImport, "ld/vemod.dbf ~/vemod1706.dbf", "ld/vemod.dbf"},
      {"ls11",    transfer_from_medium, kImport, "~/vemo15.dbf",             "ld/vemo15b.dbf"},
      {"zhdb_n1", transfer, kImport, "ld/vemo.dbf ~/LD1011.txt ~/I102.txt", "ld/vemo.dbf"},
      {"zhdb_n4", transfer, kImport, "ld/vemo.dbf ~/LD1011.dbf ~/LD1012.dbf ~/I1021.dbf ~/I1022.dbf",  "ld/vemo.dbf"},
      {"zhdb_d4", transfer, kImport, "ld/vemod.dbf ~/LD2011.dbf ~/LD2012.dbf ~/I2021.dbf ~/I2022.dbf", "ld/vemod.dbf"},
      {"zhdb_n5", transfer, kImport, "ld/vemo.dbf ~/I1011a.dbf ~/I1022a.dbf", "ld/vemo.dbf"},
      {"sanshang", transfer, kImport, "~/MLK.txt", "ld/mlk.dbf"},

      {"scgl",                      "\n" + esc, kImport, "ld/vemo.dbf",            "ld/lk2.dbf"},
      {"print_periodic_transcript", esc,        kImport, "ld/vemod.dbf",           "ld/lkd.dbf"},
      {"ld41",                      "\n\n",     kImport, "lz/ld1.dbf lz/ld3.dbf",  "lz/mn1.dbf"},
      {"m61",                       one_choice, kImport, "ld/vemo.dbf lz/ld3.dbf", "ld/dmk.dbf"},

      {"dygl",          one_choice, kOpening, "ld/lk2.dbf"},
      {"browse_annual", esc,        kOpening, "ld/vemo.dbf"},
      {"vemoxs",        esc,        kOpening, "ld/vemo.dbf"},
      // Looks up a new code, creates its unit, and saves a slot.
      {"m10", "BENCHMARK1\n" + esc + "y" + esc, kOpening, "ld/vemo.dbf", "ld/vemo.dbf"},
  };
  // clang-format on
}

}  // namespace vemo
