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

class FigureNamed : public ::testing::TestWithParam<Stop> {};

TEST_P(FigureNamed, ByTheUnitsCodeAndTheField) {
  const Stop& stop = GetParam();
  WorkingOffice office(30);
  std::string code;
  {
    TableEditor editor(office.lj, stop.table);
    const Field figure = editor.table().field(stop.figure);
    code = std::string(editor.table()[6].text(editor.table().field(stop.code)).bytes());
    editor.change(7, [&](RecordBuffer& record) {
      record.set_stored(figure, std::string(figure.width - 3, ' ') + "12\x1A");
    });
  }
  // The I202 summary asks for its range first.
  if (stop.table == "lz/ld1") office.ui.leave(Departure::Way::kEnter);
  EXPECT_FALSE(run_by_name(office.context, stop.command));
  ASSERT_FALSE(office.ui.messages.empty());
  EXPECT_THAT(office.ui.messages.back(), HasSubstr("单位" + code + "的字段" + stop.figure));
}

INSTANTIATE_TEST_SUITE_P(EveryStop, FigureNamed, ::testing::ValuesIn(kStops),
                         [](const auto& tested) {
                           return std::string(tested.param.command) + "_" +
                                  std::string(tested.param.table.substr(3));
                         });

}  // namespace
}  // namespace vemo
