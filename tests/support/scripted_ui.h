#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ui/text_grid.h"
#include "ui/ui.h"

namespace vemo {

/// Values by the name of their field or slot.
using Values = std::map<std::string, std::string>;

struct SeenReport {
  /// Such as "ld/sh.toml".
  std::string layout;
  ReportData data;
  /// The texts of the first pages, a line for each.
  std::string text;
};

/// A user who follows a script and notes all that is shown. Where the script does not say
/// otherwise any key is pressed, and once it is used up every slot is left by Esc and every form
/// closed. Typing what a slot refuses fails the test, and so does a script that is left over.
class ScriptedUi final : public Ui {
 public:
  ScriptedUi() = default;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;
  ~ScriptedUi() override;

  /// Types each text into the next slot and presses Enter.
  ScriptedUi& type(std::initializer_list<std::string> texts);
  /// Leaves the next slot or button in this way, with the text it has.
  ScriptedUi& leave(Departure::Way way);
  /// Edits the slot until it shows `text`, and leaves in this way. Only what differs from what
  /// the slot showed counts as typed.
  ScriptedUi& leave(Departure::Way way, std::string text);
  /// Pastes `text` in place of what the slot shows, and leaves in this way.
  ScriptedUi& paste(Departure::Way way, std::string text);
  /// Goes through the slots by Enter, types these values into theirs, and ends with PageDown.
  ScriptedUi& fill(Values values);
  /// Presses Esc when a key is next awaited.
  ScriptedUi& escape();
  /// Picks an item of the form's list and presses its action button.
  ScriptedUi& act(std::size_t item = 0);
  /// Presses the chooser button and chooses `folder`; an empty one cancels the dialog.
  ScriptedUi& choose(const Path& folder);
  /// Closes the form in front.
  ScriptedUi& close();
  /// Calls `action` when the next answer is wanted, to look at or change the tables midway.
  ScriptedUi& then(std::function<void()> action);
  /// Where the script has nothing for a form, chooses `folder` in it if it has a chooser, presses
  /// its action button once for each item (the first `most_items`), and then closes it.
  void try_every_choice(const Path& folder, std::size_t most_items);
  /// Forgets what is left of the script, after a command that was meant to stop early.
  void drop_script() { script_.clear(); }

  /// The texts of the message dialog, and of information boxes as "title|text".
  std::vector<std::string> messages;
  /// Every text written into a window or a status line.
  std::vector<std::string> said;
  /// The rows of the window, with the values of its slots, each time a slot or a key was awaited.
  std::vector<std::vector<std::string>> screens;
  std::vector<WindowStyle> windows;
  /// Every slot put into a window, by name, as it was put last.
  std::map<std::string, Slot> slots_put;
  std::vector<FormDescription> forms;
  /// The items of the list of the form opened last, as far as the first thousand.
  std::vector<std::string> items;
  std::vector<Grid> grids;
  std::vector<SeenReport> reports;
  int bells = 0;

  void xqts2(std::string_view message) override;
  bool xqts1(std::string_view message) override;
  void inform(std::string_view title, std::string_view message) override;
  void bell(int times) override { bells += times; }
  std::unique_ptr<Hourglass> hourglass() override { return std::make_unique<Hourglass>(); }
  std::unique_ptr<CharWindow> open_window(const WindowStyle& style) override;
  std::unique_ptr<CharWindow> main_window() override;
  std::unique_ptr<Form> open_form(FormDescription description) override;
  std::string choose_folder(std::string_view start, std::string_view prompt) override;
  void browse(Grid grid) override { grids.push_back(std::move(grid)); }
  void browse_beside_menu(Grid grid) override { grids.push_back(std::move(grid)); }
  void preview(const Report& report) override;

 private:
  class Window;
  class OpenForm;

  struct Step {
    enum class Kind { kLeave, kFill, kEscape, kAct, kChoose, kClose, kCall };
    Kind kind;
    Departure::Way way = Departure::Way::kEnter;
    std::optional<std::string> text;
    Entry entry = Entry::kTyped;
    Values values;
    std::size_t item = 0;
    std::function<void()> action;
  };

  ScriptedUi& add(Step step);
  /// The next step if it is of this kind.
  Step* next(Step::Kind kind);
  std::optional<Step> take(Step::Kind kind);
  Departure answer(const Slot& slot, const std::string& text);
  KeyPress key();

  std::deque<Step> script_;
  std::string chosen_folder_;
  std::size_t most_items_tried_ = 0;
  int unscripted_answers_ = 0;
};

}  // namespace vemo
