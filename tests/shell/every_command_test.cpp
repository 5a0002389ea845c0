/*
 * Runs each command of the list by name, first on a fresh office and then on a copy of sample
 * data, and expects it to finish. script() types the answers that particular commands need, and
 * try_every_choice covers the menus and forms.
 */
#include <map>

#include "support/working_office.h"

namespace vemo {
namespace {

/// What the user types to get past the first question of a command that is no form.
void script(ScriptedUi& ui, std::string_view command, const std::string& unit,
            const std::string& form) {
  if (command.starts_with("clear_") || command.starts_with("ld431")) ui.type({"Y"});
  if (command == "ld41") ui.leave(Departure::Way::kEnter);
  if (command == "ld23") ui.type({form});
  // The fresh installation passes an empty form, so nothing is typed for ld21 there.
  if (command == "ld21" && !form.empty()) ui.type({form, "99"});
  for (const char* screen : {"m10", "m11", "m11y", "m111", "d10", "d11"}) {
    if (command == screen) ui.type({unit});
  }
}

TEST(EveryCommand, RunsOnAFreshInstallation) {
  const TemporaryFolder medium;
  for (const Command& command : all_commands()) {
    Office office;
    office.ui.try_every_choice(medium.path(), 16);
    script(office.ui, command.name, "A00000001", "");
    EXPECT_TRUE(run_by_name(office.context, command.name)) << office.ui.messages.back();
    office.ui.drop_script();
  }
}

TEST(EveryCommand, GetsThroughOnSampleData) {
  const WorkingOffice sample(12);
  const std::string unit = sample.rows("ld/vemo", "b01").back();
  const std::string form = sample.rows("lz/ld3", "a1").back();

  for (const Command& command : all_commands()) {
    SCOPED_TRACE(command.name);
    // Each command works on its own copies of the sample folders, so its changes cannot reach the
    // next one.
    const TemporaryFolder lj(sample.lj);
    const TemporaryFolder medium(sample.medium);
    ScriptedUi ui;
    ui.try_every_choice(medium.path(), 16);
    script(ui, command.name, unit, form);
    EXPECT_TRUE(run_by_name({lj, ui}, command.name)) << ui.messages.back();

    // A transfer form shows its errors itself, and a summary its refusal.
    const bool transfers = !ui.forms.empty() && !ui.forms.back().chooser.empty();
    // Each() also holds for an empty list, so Not(IsEmpty()) is needed to catch a transfer that
    // reported nothing.
    if (transfers) {
      EXPECT_THAT(ui.messages,
                  ::testing::AllOf(Not(IsEmpty()), ::testing::Each(HasSubstr("成功"))));
    }
    EXPECT_THAT(ui.messages, Not(Contains(HasSubstr("不能汇总"))));
  }
}

}  // namespace
}  // namespace vemo
