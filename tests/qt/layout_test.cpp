// Prints every installed layout to PDF. The files stay in the folder layouts/, to be looked at.

#include <QPrinter>
#include <regex>
#include <set>

#include "qt/look.h"
#include "qt/printing.h"
#include "support/working_office.h"

namespace vemo {
namespace {

/// The first report with records that the commands show in each layout.
std::map<std::string, ReportData> reports_of(WorkingOffice& office) {
  std::map<std::string, ReportData> reports;
  // Each call goes through office.ui.reports from the start again. That does no harm, since
  // emplace leaves a layout that already has an entry as it is.
  const auto run = [&](std::initializer_list<const char*> commands) {
    for (const char* name : commands) EXPECT_TRUE(run_by_name(office.context, name)) << name;
    for (const SeenReport& seen : office.ui.reports) {
      // A report without records is passed over, so the test below may take front() and back() of
      // the records unchecked.
      if (!seen.data.records.empty()) reports.emplace(seen.layout, seen.data);
    }
  };
  run({"vemoxs1",
       "vemoxs",
       "vemoxsy",
       "vemoxsd1",
       "vemoxsd",
       "vemoxd",
       "dyhz1041",
       "dyhz1041g",
       "dyhz1041s",
       "dyhz1042",
       "dyhz1043",
       "dyhzgj1",
       "dyhzgj2",
       "dygl",
       "dy4041",
       "dy4042",
       "m32py",
       "dyhz1041y",
       "d32p",
       "dyhz104d",
       "print_periodic_transcript",
       "list_unit_changes",
       "compare_annual_prev_year",
       "m61"});

  // These rows go in after the first batch, so they change none of its reports. They give the
  // audits something to find: an audit without findings shows a message and no report. The d1 of
  // 1234 stands without its partner figures, which breaks rules of both ld313 and ld315.
  const Values faulty = unit("IH0000001", {{"w01", "1234"}, {"w12", "98765"}, {"b07", "0000"}});
  office.add("ld/vemo", {faulty});
  office.add("ld/vemod", {faulty});
  office.add("lz/ld1", {{{"a1", "1IH0000001"}, {"a5", "99"}, {"a", "有错单位"}, {"d1", "1234"}}});
  run({"m21a", "m211", "m212", "d21a", "d212", "ld313", "ld315"});
  return reports;
}

/// The fields that a layout prints for its records.
Lines printed_fields(const Layout& layout) {
  Lines fields;
  if (const auto* list = std::get_if<ListLayout>(&layout.body)) {
    for (const ListColumn& column : list->columns) {
      if (column.in_totals) fields.push_back(column.field);
    }
    return fields;
  }
  // Captures the word between braces, so a cell with {d1} yields the field d1.
  const std::regex placeholder(R"(\{(\w+)\})");
  for (const FormSection& section : std::get<FormLayout>(layout.body).sections) {
    for (const Lines& row : section.rows) {
      std::smatch match;
      // Only the last cell of a row is searched, and only its first placeholder counts. A row must
      // have at least one cell for back() to be valid.
      if (std::regex_search(row.back(), match, placeholder)) fields.push_back(match[1]);
    }
  }
  return fields;
}

std::string printed_text(const Report& report) {
  Path pdf = Path("layouts") / report.layout().file;
  // replace_extension changes pdf itself, so the lines below already see the .pdf name. With that
  // ending QPrinter writes a PDF instead of looking for a printer.
  std::filesystem::create_directories(pdf.replace_extension(".pdf").parent_path());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(qt_text(pdf.string()));
  prepare_printer(printer, report);
  print_report(printer, report, 0, [](std::size_t) { return true; });
  return output_of("pdftotext -raw " + pdf.string() + " -");
}

TEST(Layouts, EveryOneIsPrintedWithTheFiguresOfItsTable) {
  WorkingOffice office(60);
  const std::map<std::string, ReportData> reports = reports_of(office);

  for (const auto& entry : std::filesystem::recursive_directory_iterator(office.lj.path())) {
    if (entry.path().extension() != ".toml") continue;
    Path name = entry.path().lexically_relative(office.lj.path());
    SCOPED_TRACE(name);
    // Stops the test here, because at() below would throw for a layout without a report.
    ASSERT_TRUE(reports.contains(name.string())) << "no command shows it";
    const ReportData& data = reports.at(name.string());
    // Strips .toml from name itself, so the lookup by the full name has to come first.
    const Report report(read_layout(office.lj, name.replace_extension().string()), data);

    const std::string text = printed_text(report);
    EXPECT_THAT(text, HasSubstr("共" + std::to_string(report.page_count()) + "页"));
    for (const std::string& field : printed_fields(report.layout())) {
      for (const Record record : {data.records.front(), data.records.back()}) {
        const GbkView value = record.text(data.table.field(field)).trimmed();
        // A long name may be wrapped; a figure or a code is always in one piece.
        if (value.size() > 18 || value.contains(" ")) continue;
        // The table holds GBK and pdftotext gives UTF-8, hence the conversion. An empty value
        // passes, as every text contains the empty string.
        EXPECT_THAT(text, HasSubstr(value.utf8())) << field;
      }
    }
  }
}

}  // namespace
}  // namespace vemo
