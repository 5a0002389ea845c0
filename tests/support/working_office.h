#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "sample_office.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "support/office.h"

namespace vemo {

/// A main window whose menu nobody uses.
class IdleMainWindow final : public MainWindow {
 public:
  std::optional<std::string> wait_for_command() override { return std::nullopt; }
  void close_view() override {}
  void wait_for_view() override {}
};

/// Runs a command as vemo-run does. False if it ended in the error handler.
inline bool run_by_name(const Context& context, std::string_view name) {
  IdleMainWindow window;
  return cApplication(context, window).run_by_name(name);
}

/// An office at work, and a medium that holds something for every import.
class WorkingOffice : public Office {
 public:
  explicit WorkingOffice(std::size_t units) {
    fill_sample_office(lj, medium, units);
    ui.try_every_choice(medium.path(), 16);
    ui.leave(Departure::Way::kEnter);  // Confirms the range of the I202 summary.
    // The imports read what the exports write, and the prints show what the summaries leave.
    for (const char* name :
         {"ld41", "zhdb_n2", "zhdb_n3", "zhdb_d3", "bfdb", "zhdb_d2old", "m32p", "m33p", "gjhz"}) {
      EXPECT_TRUE(run_by_name(context, name)) << name;
    }
    ui.act().close();
    EXPECT_TRUE(run_by_name(context, "scgl"));
    ui.messages.clear();
  }

  TemporaryFolder medium;
};

}  // namespace vemo
