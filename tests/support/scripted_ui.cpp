/*
 * Plays a user from a queue of steps. Windows and forms made here ask ScriptedUi for each answer,
 * and what they show is noted in its public lists. Steps leave the queue from the front, and one
 * whose kind is not wanted stays there, so questions in an unexpected order end as leftover steps,
 * which the destructor reports. Windows and forms hold a reference to the ScriptedUi, which must
 * outlive them.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "files/utf8.h"

namespace vemo {

using Way = Departure::Way;

// Labels go into `grid_` and the values of slots and buttons into `values_`; the two meet only in
// the copy that note_screen() makes.
class ScriptedUi::Window final : public CharWindow {
 public:
  Window(ScriptedUi& ui, const WindowStyle& style)
      : ui_(ui), style_(style), grid_(style.rows, style.columns) {}

  const WindowStyle& style() const override { return style_; }

  void say(Cell at, std::string_view text) override {
    EXPECT_LT(at.row, style_.rows) << text;
    ui_.said.emplace_back(text);
    grid_.write(at, text);
  }

  // `last` is included. The values in these rows go too, or the next screen would show them again
  // over the cleared labels.
  void clear_rows(int first, int last) override {
    for (int row = first; row <= last; ++row) grid_.clear_row(row);
    std::erase_if(values_, [&](const auto& entry) {
      return entry.first.row >= first && entry.first.row <= last;
    });
  }

  void put(const Slot& slot) override {
    // The grid holds labels only, so putting a slot again where it already stands passes this
    // check.
    EXPECT_GT(grid_.room_at(slot.at), 0) << "the slot " << slot.name << " lies on a label";
    values_[slot.at] = slot.value;
    ui_.slots_put.insert_or_assign(slot.name, slot);
  }

  void put(const PushButton& button) override { values_[button.at] = button.caption; }

  // The screen is noted before the answer, so it shows what the user saw when asked. The new text
  // appears on later screens only once the caller puts the slot again.
  Departure edit(const Slot& slot, const std::string& text) override {
    note_screen();
    return ui_.answer(slot, text);
  }

  // A button is answered like a slot with nothing set, and so uses up a leave step. Enter on a
  // button presses it, hence kFinish.
  Departure wait_on_button() override {
    Departure departure = edit({}, "");
    if (departure.way == Way::kEnter) departure.way = Way::kFinish;
    return departure;
  }

  KeyPress wait_key() override {
    note_screen();
    return ui_.key();
  }

  void bell() override { ui_.bell(1); }

 private:
  // Writes the values over a copy; in `grid_` itself they would count as labels, and put() would
  // then complain about its own slots.
  void note_screen() {
    TextGrid shown = grid_;
    for (const auto& [at, value] : values_) shown.write(at, value);
    std::vector<std::string>& rows = ui_.screens.emplace_back();
    for (int row = 0; row < style_.rows; ++row) rows.push_back(shown.row(row));
  }

  ScriptedUi& ui_;
  WindowStyle style_;
  TextGrid grid_;
  std::map<Cell, std::string> values_;
};

// A form without a list counts as having one choice, item 0.
class ScriptedUi::OpenForm final : public Form {
 public:
  OpenForm(ScriptedUi& ui, const FormDescription& description)
      : ui_(ui),
        choices_(description.list ? description.list->items.count : 1),
        folder_untried_(!description.chooser.empty()) {}

  // Scripted steps come first. Without one, the form goes through its choices by itself: with a
  // chooser, three items and a limit of 16, the answers are the chooser, items 0, 1 and 2, then
  // close. With the initial limit of 0 it closes at once.
  FormButton wait_for_button() override {
    if (const std::optional<Step> step = ui_.take(Step::Kind::kChoose)) {
      // Set before the button is reported, because the command's call of choose_folder() returns
      // this value.
      ui_.chosen_folder_ = step->text.value_or("");
      return FormButton::kChooser;
    }
    // An action that the form does not offer stays in the script, and so fails the test.
    if (const Step* step = ui_.next(Step::Kind::kAct); step != nullptr && step->item < choices_) {
      item_ = step->item;
      ui_.script_.pop_front();
      return FormButton::kAction;
    }
    if (ui_.take(Step::Kind::kClose) || tried_ >= std::min(choices_, ui_.most_items_tried_)) {
      return FormButton::kClose;
    }
    if (std::exchange(folder_untried_, false)) return FormButton::kChooser;
    item_ = tried_++;
    return FormButton::kAction;
  }

  std::size_t chosen_item() const override { return item_; }
  // With no choices left, act steps are no longer accepted, and without a choose step the next
  // wait closes the form.
  void lock() override { choices_ = 0; }
  void show_status(std::string_view text) override { ui_.said.emplace_back(text); }
  void hide_status() override {}
  KeyPress wait_key() override { return ui_.key(); }
  void show_folder(std::string_view /*folder*/) override {}
  void focus_chooser() override {}

 private:
  ScriptedUi& ui_;
  std::size_t choices_;
  bool folder_untried_;
  std::size_t item_ = 0;
  std::size_t tried_ = 0;
};

// Calls given to then() count as well: one placed last fails the test if no further answer is
// wanted after it.
ScriptedUi::~ScriptedUi() { EXPECT_EQ(script_.size(), 0U) << "steps of the script were left over"; }

ScriptedUi& ScriptedUi::add(Step step) {
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUi& ScriptedUi::type(std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) leave(Way::kEnter, text);
  return *this;
}

// Without a text the slot keeps what it shows, and answer() does not ask whether the slot admits
// it.
ScriptedUi& ScriptedUi::leave(Way way) { return add({.kind = Step::Kind::kLeave, .way = way}); }

ScriptedUi& ScriptedUi::leave(Way way, std::string text) {
  return add({.kind = Step::Kind::kLeave, .way = way, .text = std::move(text)});
}

ScriptedUi& ScriptedUi::paste(Way way, std::string text) {
  return add(
      {.kind = Step::Kind::kLeave, .way = way, .text = std::move(text), .entry = Entry::kPasted});
}

ScriptedUi& ScriptedUi::fill(Values values) {
  return add({.kind = Step::Kind::kFill, .values = std::move(values)});
}

ScriptedUi& ScriptedUi::escape() { return add({.kind = Step::Kind::kEscape}); }

ScriptedUi& ScriptedUi::act(std::size_t item) {
  return add({.kind = Step::Kind::kAct, .item = item});
}

ScriptedUi& ScriptedUi::choose(const Path& folder) {
  // Appending an empty part ends the path with a separator. An empty folder must stay an empty
  // text, which stands for a cancelled dialog.
  return add({.kind = Step::Kind::kChoose, .text = folder.empty() ? "" : text_of(folder / "")});
}

ScriptedUi& ScriptedUi::close() { return add({.kind = Step::Kind::kClose}); }

ScriptedUi& ScriptedUi::then(std::function<void()> action) {
  return add({.kind = Step::Kind::kCall, .action = std::move(action)});
}

void ScriptedUi::try_every_choice(const Path& folder, std::size_t most_items) {
  chosen_folder_ = text_of(folder / "");
  most_items_tried_ = most_items;
}

// Runs the calls waiting in front, whatever kind is asked for, and then looks at the step behind
// them. The pointer is valid only until that step is popped.
ScriptedUi::Step* ScriptedUi::next(Step::Kind kind) {
  while (!script_.empty() && script_.front().kind == Step::Kind::kCall) {
    // Taken out and popped before it runs, since the action may itself add steps or drop the
    // script.
    const std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
  return !script_.empty() && script_.front().kind == kind ? &script_.front() : nullptr;
}

std::optional<ScriptedUi::Step> ScriptedUi::take(Step::Kind kind) {
  if (next(kind) == nullptr) return std::nullopt;
  Step step = std::move(script_.front());
  script_.pop_front();
  return step;
}

// A leave step answers one slot, a fill step answers slots until its values are used up, and
// anything else means Esc with the text unchanged.
Departure ScriptedUi::answer(const Slot& slot, const std::string& text) {
  const auto typed = [&](const std::string& keys, Entry entry = Entry::kTyped) {
    const bool as_it_stands = entry == Entry::kPasted && slot.takes_paste_as_it_stands;
    // What the slot would show: typed letters become capitals where the slot wants them, by way of
    // GBK, on which upper_case() works.
    std::string shown =
        slot.upper_case() && !as_it_stands ? upper_case(to_gbk(keys)).view().utf8() : keys;
    // A paste replaces everything, so all of it is checked as inserted; typing is checked only for
    // what differs from the old text.
    const std::string_view inserted =
        entry == Entry::kPasted ? std::string_view(shown) : inserted_between(text, shown);
    EXPECT_TRUE(slot.admits(shown, inserted, entry))
        << "the slot " << slot.name << " refuses " << keys;
    return shown;
  };

  if (const std::optional<Step> step = take(Step::Kind::kLeave)) {
    return {step->way, step->text ? typed(*step->text, step->entry) : text};
  }
  // Stops a command that keeps asking after Esc. Answers from fill steps count too, over the whole
  // life of this object.
  if (++unscripted_answers_ > 100'000) throw std::logic_error("the command does not end");
  Step* filling = next(Step::Kind::kFill);
  if (filling == nullptr) return {Way::kCancel, text};

  Departure departure{Way::kNext, text};
  // Extracting uses the value up, so a slot met a second time keeps its text. With only b07 to
  // fill, a slot b02 before it is left by kNext, and b07 gets its value and kFinish.
  if (const auto value = filling->values.extract(slot.name)) departure.text = typed(value.mapped());
  if (filling->values.empty()) {
    departure.way = Way::kFinish;
    script_.pop_front();
  }
  return departure;
}

KeyPress ScriptedUi::key() {
  return take(Step::Kind::kEscape) ? KeyPress::kEscape : KeyPress::kOther;
}

void ScriptedUi::xqts2(std::string_view message) { messages.emplace_back(message); }

bool ScriptedUi::xqts1(std::string_view message) {
  messages.emplace_back(message);
  // The answer is yes only if an act step is next; otherwise it is no, and the script stays as it
  // was.
  return take(Step::Kind::kAct).has_value();
}

void ScriptedUi::inform(std::string_view title, std::string_view message) {
  messages.push_back(std::string(title).append("|").append(message));
}

std::unique_ptr<CharWindow> ScriptedUi::open_window(const WindowStyle& style) {
  windows.push_back(style);
  return std::make_unique<Window>(*this, style);
}

// Unlike open_window(), this adds nothing to `windows`.
std::unique_ptr<CharWindow> ScriptedUi::main_window() {
  return std::make_unique<Window>(*this, WindowStyle{.rows = 30, .columns = 97});
}

std::unique_ptr<Form> ScriptedUi::open_form(FormDescription description) {
  // The texts are copied before the description is moved away, and only the first thousand, so
  // that a long list is not read in full.
  items.clear();
  const std::size_t count = description.list ? description.list->items.count : 0;
  for (std::size_t index = 0; index < std::min<std::size_t>(count, 1000); ++index) {
    items.push_back(description.list->items.text(index));
  }
  forms.push_back(std::move(description));
  // OpenForm reads the description only while it is constructed, so later growth of `forms` does
  // it no harm.
  return std::make_unique<OpenForm>(*this, forms.back());
}

std::string ScriptedUi::choose_folder(std::string_view /*start*/, std::string_view /*prompt*/) {
  return chosen_folder_;
}

void ScriptedUi::preview(const Report& report) {
  std::string text;
  // Only the first 20 pages are laid out as text; the data is noted whole.
  for (std::size_t index = 0; index < std::min<std::size_t>(report.page_count(), 20); ++index) {
    for (const PageText& line : report.page(index).texts) text += line.text + "\n";
  }
  reports.push_back({report.layout().file, report.data(), std::move(text)});
}

}  // namespace vemo
