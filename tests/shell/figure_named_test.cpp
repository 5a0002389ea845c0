// The summaries and audits that stop on a figure that does not read name its unit by code.

#include "support/working_office.h"
#include "table/table_editor.h"

namespace vemo {
namespace {

struct Stop {
  const char* command;
  std::string_view table;
  std::string code;
  std::string figure;
};

const Stop kStops[] = {
    {"m21", "ld/vemo", "b01", "w12"},
    {"m32p", "ld/vemo", "b01", "w12"},
    {"gjhz", "ld/vemo", "b01", "w12"},
    {"scgl", "ld/vemo", "b01", "w12"},
    {"compare_annual_prev_year", "ld/vemo", "b01", "w12"},
    {"compare_annual_prev_year", "ld/vemo15b", "b01", "w12"},
    {"d32p", "ld/vemod", "b01", "w12"},
    {"ld41", "lz/ld1", "a1", "d1"},
};

TEST(FigureNamed, ByTheUnitsCodeAndTheFieldInEverySummaryAndAudit) {
  const WorkingOffice office(30);
  for (const Stop& stop : kStops) {
    const TemporaryFolder lj(office.lj);
    ScriptedUi ui;
    const Context context{lj, ui};
    std::string code;
    {
      TableEditor editor(lj, stop.table);
      const Field figure = editor.table().field(stop.figure);
      code = std::string(editor.table()[6].text(editor.table().field(stop.code)).bytes());
      editor.change(7, [&](RecordBuffer& record) {
        record.set_stored(figure, std::string(figure.width - 3, ' ') + "12\x1A");
      });
    }
    // The I202 summary asks for its range first, and the transcription tables for an indicator.
    if (stop.table == "lz/ld1") ui.leave(Departure::Way::kEnter);
    if (std::string_view(stop.command) == "scgl") ui.act(0);
    EXPECT_FALSE(run_by_name(context, stop.command)) << stop.command;
    ASSERT_FALSE(ui.messages.empty()) << stop.command;
    EXPECT_THAT(ui.messages.back(), HasSubstr(std::string(stop.table) + ".dbf中单位" + code +
                                              "的字段" + stop.figure + "：“12\\x1A”不是数字"));
  }
}

}  // namespace
}  // namespace vemo
