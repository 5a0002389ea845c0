/*
 * Runs a loop that shows a record, asks for one key and pages, deletes, edits or returns. A Cursor
 * holds the sorted record positions and turns paging into steps through them. Since a deletion
 * changes the table, the loop then builds a new Cursor and uses the old one to decide where to go
 * on.
 */
#include "quarterly/record_review.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "table/order.h"

namespace vemo {
namespace {

constexpr int kAlarmBells = 3;

/// A place among the records of a table, in the order of a key.
class Cursor {
 public:
  Cursor(const Table& table, std::string_view order) {
    for (const Record record : sorted(table, order)) positions_.push_back(record.position());
  }

  // Needs a table with at least one record.
  std::size_t position() const { return positions_[place_]; }
  std::size_t place() const { return place_; }

  /// False, and no move, if there is no such place.
  bool go_to_place(std::size_t place) {
    if (place >= positions_.size()) return false;
    place_ = place;
    return true;
  }
  bool previous() { return place_ > 0 && go_to_place(place_ - 1); }
  bool next() { return go_to_place(place_ + 1); }
  // Stays where it is if no record has this position, since find then gives the end, which
  // go_to_place refuses.
  void go_to_position(std::size_t position) {
    go_to_place(std::find(positions_.begin(), positions_.end(), position) - positions_.begin());
  }

 private:
  std::vector<std::size_t> positions_;
  std::size_t place_ = 0;
};

/// One key, which needs no Enter. Esc counts as the answer "return".
std::string ask_review_action(CharWindow& win, Cell at) {
  constexpr std::string_view kActions = "1.前屏，2.后屏，3.删除，4.返回，其它修改。";
  win.say(at, kActions);
  Slot answer{.name = "action", .at = behind(at, kActions), .mask = Mask::kUpperCase};
  return read_slots(win, {&answer, 1}) ? answer.value : "4";
}

}  // namespace

void review_records(Ui& ui, CharWindow& win, TableEditor& editor, std::size_t position,
                    const Review& review) {
  const Cell prompt{review.prompt_row, 2};
  const auto clear_prompt = [&] { win.clear_rows(prompt.row, prompt.row); };
  Cursor cursor(editor.table(), review.order);
  cursor.go_to_position(position);

  for (;; clear_prompt()) {
    review.show(cursor.position());
    ui.bell(review.bells_before_prompt);
    const std::string action = ask_review_action(win, prompt);
    clear_prompt();

    if (action == "1" || action == "2") {
      if (action == "1" ? cursor.previous() : cursor.next()) continue;
      ui.bell(kAlarmBells);
      win.say(prompt, review.at_either_end);
      win.wait_key();
    } else if (action == "3") {
      if (!yes_no_prompt(win, prompt, review.deletion_question, /*needs_enter=*/true)) continue;
      editor.remove(cursor.position());
      const Table& rest = editor.table();
      // Must come before the new Cursor, which would have no position to show.
      if (rest.empty()) break;
      const Cursor deleted = std::exchange(cursor, Cursor(rest, review.order));
      // Positions count from 1 and places from 0. With the last of 5 records deleted, 4 are left:
      // position 5 becomes 4 and place 4 becomes 3, the last record either way.
      if (review.after_deletion == AfterDeletion::kSameRecordNumber) {
        cursor.go_to_position(std::min(deleted.position(), rest.size()));
      } else {
        cursor.go_to_place(std::min(deleted.place(), rest.size() - 1));
      }
    } else {
      if (action != "4") review.edit(cursor.position());
      break;
    }
  }
  // The breaks skip the clearing in the loop's own step.
  clear_prompt();
}

}  // namespace vemo
