/*
 * Runs an entry session in which each organisation code opens one record for editing. UnitEntry
 * holds the editor of the unit table and the tables that prefill new records. Its run() asks for a
 * code, finds or builds the record, repeats the form while the verdict is to edit again, and waits
 * for the medium before the next code. When run() has returned, unit_entry_loop() works out the
 * averages that the screen names, over the stored table.
 */
#include "annual/unit_entry_loop.h"

#include <algorithm>
#include <optional>

#include "files/utf8.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

// Both the width of the code slot and the length is_whole_code() demands; a narrower slot would
// let no code through.
constexpr int kCodeWidth = 9;

enum class Verdict { kCorrect, kEditAgain, kDelete };

/// A code written with the hyphen before its check digit counts as too short.
bool is_whole_code(GbkView code) {
  // Nine bytes such as "12345678-" have the length but lack the check digit. An empty code fails
  // on its size, which is how the user leaves run().
  return code.size() == kCodeWidth && !code.bytes().ends_with('-');
}

struct OpenSource {
  Table table;
  FieldCopier copier;
};

class UnitEntry {
 public:
  UnitEntry(Context& context, const EntryScreen& screen)
      : ui_(context.ui),
        screen_(screen),
        editor_(context.lj, screen.units, [this](const Record& unit) {
          // Reads the table through editor_, so it can only run once that member is constructed.
          return "单位" + unit.text(units().field("b01")).trimmed().utf8();
        }) {
    for (const UnitSource& source : screen.sources) {
      const Table table(context.lj, source.table);
      // With an empty `into`, the field names of the source serve for the unit table as well.
      const Fields into = units().fields(source.into.empty() ? source.fields : source.into);
      sources_.push_back({table, FieldCopier(table.fields(source.fields), into)});
    }
  }

  const Table& units() const { return editor_.table(); }
  /// The units, once every change is on the medium.
  const Table& stored_units() {
    editor_.wait_until_stored();
    return editor_.table();
  }

  void run() {
    const std::unique_ptr<CharWindow> win = ui_.open_window(screen_.window);
    for (;;) {
      const Gbk code = ask_unit_code(*win, "组织机构代码:");
      if (!is_whole_code(code)) return;
      const std::optional<std::size_t> position = find_or_create(code);
      // Ends the whole screen, not just this code; averages are still worked out afterwards.
      if (!position) {
        wait_message(*open_confirmation(ui_, screen_.confirmation_columns), screen_.refusal);
        return;
      }
      // Needed for units that were in the table already. For one just appended it repeats the
      // marks set in find_or_create().
      editor_.change(*position, [&](RecordBuffer& unit) { mark_as_opened(unit); });

      Verdict verdict = Verdict::kEditAgain;
      while (verdict == Verdict::kEditAgain) {
        win->clear();
        edit_record(*win, screen_.form, editor_, *position);
        // The verdict undoes nothing: slots are stored as they are left, so answering N and then 1
        // reopens the form on the values just typed.
        verdict = ask_verdict();
      }
      if (verdict == Verdict::kDelete) editor_.remove(*position);
      // A change that did not reach the medium is told before the next unit is asked for, so
      // that it cannot be taken for a failure of that unit.
      editor_.wait_until_stored();
    }
  }

 private:
  std::optional<std::size_t> find_or_create(GbkView code) {
    const Field b01 = units().field("b01");
    // A unit that exists is returned as it stands; the sources are consulted for new codes only.
    if (const std::optional<Record> unit = units().find(b01, code)) return unit->position();

    RecordBuffer unit(units().schema());
    unit.set(b01, code);
    // Without a refusal text, a code that no source holds still becomes a record, with just b01
    // and the opening marks filled.
    if (!prefill(unit, code) && !screen_.refusal.empty()) return std::nullopt;
    // Marked before it is written, so that the clerk can type on while it goes to the medium.
    mark_as_opened(unit);
    return editor_.append(unit);
  }

  // Stops at the first source that holds the code, even if its fields are blank there. The result
  // tells find_or_create() whether any source knew the code.
  bool prefill(RecordBuffer& unit, GbkView code) const {
    for (const OpenSource& source : sources_) {
      if (const std::optional<Record> known = source.table.find(source.table.field("b01"), code)) {
        source.copier.copy(*known, unit);
        return true;
      }
    }
    return false;
  }

  void mark_as_opened(RecordBuffer& unit) const {
    for (const Field& marker : units().fields("bz bz1")) unit.set(marker, "1");
    if (!screen_.default_signatories) return;
    for (const Field& signatory : units().fields("dwfzr fr name tele")) {
      const Field of_labour_form = units().field(signatory.name + "1");
      // Fills blanks only, so a signatory typed earlier stays: "fr" goes to "fr1" when "fr1" is
      // blank. In a new record this must follow prefill(), which may supply either field.
      if (unit.text(of_labour_form).blank()) unit.set(of_labour_form, unit.text(signatory));
    }
  }

  Verdict ask_verdict() const {
    const std::unique_ptr<CharWindow> win1 = open_confirmation(ui_, screen_.confirmation_columns);
    const auto ask = [&](std::string_view question, const char* choices) {
      constexpr Cell kAt{0, 2};
      win1->clear_rows(kAt.row, kAt.row);
      win1->say(kAt, question);
      return read_slot(*win1, {.name = "answer",
                               .at = behind(kAt, question),
                               .mask = Mask::kUpperCase,
                               .choices = choices,
                               .valid = [](std::string& answer) { return !answer.empty(); }});
    };

    if (ask("该单位的数据是否正确(Y/N)?", "YN") != "N") return Verdict::kCorrect;
    // Indents the note by four columns, or less if it would not fit: in 60 columns, a note 58 wide
    // starts at column 2, and one 50 wide at column 4.
    const int indent = screen_.confirmation_columns - columns_of(screen_.deletion_note);
    win1->say({2, std::min(4, indent)}, screen_.deletion_note);
    return ask("该单位的数据修改/删除(1/2)?", "12") == "2" ? Verdict::kDelete : Verdict::kEditAgain;
  }

  Ui& ui_;
  // Held by reference, so the description must outlive this object.
  const EntryScreen& screen_;
  TableEditor editor_;
  std::vector<OpenSource> sources_;
};

}  // namespace

void unit_entry_loop(Context& context, const EntryScreen& screen) {
  UnitEntry entry(context, screen);
  entry.run();
  if (screen.averages.empty()) return;

  std::vector<AverageWage> averages;
  // Joins the groups into one list, so that a single pass over the table stores every average.
  for (const auto group : screen.averages) {
    averages.insert(averages.end(), group.begin(), group.end());
  }
  const Table& units = entry.stored_units();
  update_table(units, store_averages(units.schema(), averages));
}

Gbk ask_unit_code(CharWindow& win, std::string_view prompt) {
  constexpr Cell kAt{0, 1};
  win.clear();
  win.say(kAt, prompt);
  return to_gbk(read_slot(win, {.name = "code",
                                .at = behind(kAt, prompt),
                                .width = kCodeWidth,
                                .mask = Mask::kUpperCase,
                                .takes_paste_as_it_stands = true}));
}

std::unique_ptr<CharWindow> open_confirmation(Ui& ui, int columns) {
  return ui.open_window({.rows = 3, .columns = columns, .picture = "icon/grey1.jpg"});
}

}  // namespace vemo
