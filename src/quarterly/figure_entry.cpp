/*
 * Runs the entry screen for I202 figures. The user names a registered form, then one row after
 * another. A row that exists is opened for review, and a new one is appended and edited at once.
 * Between these steps form_ holds the current form's identity and codes, from which new records
 * are made; reviewing another record changes it.
 */
#include <fmt/core.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quarterly/commands.h"
#include "quarterly/figure_screen.h"
#include "quarterly/form_layout.h"
#include "quarterly/header_slots.h"
#include "quarterly/record_review.h"
#include "quarterly/tables.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

constexpr Cell kFormNumber{0, 8};
constexpr Cell kRow{0, 23};
constexpr Cell kName{0, 34};
constexpr Cell kRecordNumber{0, 74};
// The name ends one blank before the label after it, and with a whole character.
constexpr int kNameRoom = kRecordNumber.column - 6 - 1 - kName.column;  // Before "记录号".
constexpr Cell kPrompt{36, 2};
constexpr int kRecordNumberWidth = 4;

/// What a new data record takes from its form. The codes have other names in the code table.
constexpr std::string_view kIdentity = "a1 a a2 a3 a4";
// Paired by position with the list below, since names shift between tables: b07 here comes from
// c07, and b007 from c007. A unit with industry code "4710" is registered with c07 "47" and c007
// "4710", so its data records get b07 "47" and b007 "4710".
constexpr std::string_view kCodesInData = "b001 b0011 b18 b09 b07 b007 axe";
constexpr std::string_view kCodesInCodeTable = "b001 b0011 c18 c09 c07 c007 axe";

Slot row_slot(std::string value) {
  return {.name = "a5",
          .at = kRow,
          .width = 2,
          .mask = Mask::kNumber,
          .value = std::move(value),
          .valid = [](std::string& text) {
            // 0 is no row, but must pass because it is the answer that leaves the form.
            return text == "0" || text == kBasicFormRow ||
                   kAllRows.contains(Number::parse_leading(text));
          }};
}

class FigureEntry {
 public:
  explicit FigureEntry(Context& context)
      : ui_(context.ui),
        codes_(context.lj, kI202Codes),
        data_(context.lj, kI202Data,
              [this](const Record& record) {
                return fmt::format("报表编号{}序号{}", record.text(a1_).trimmed().utf8(),
                                   record.text(a5_).trimmed().utf8());
              }),
        win_(ui_.open_window({.title = " 定报I202表数据录入", .rows = 37, .columns = 80})) {
    win_->say({0, 0}, "报表编号");
    win_->say({0, kRow.column - 4}, "序号");
    win_->say({0, kName.column - 8}, "单位名称");
    win_->say({0, kRecordNumber.column - 6}, "记录号");
    paint_form_lines(*win_);
  }

  void run() {
    for (;;) {
      form_ = RecordBuffer(layout());
      // Drops a preset left over from the previous form.
      row_preset_ = "0";
      show_between_records();
      Slot slot = form_number_slot(kFormNumber);
      // Keeps a copy of the slot's own check, which this assignment replaces. ld1_v goes first,
      // because it may rewrite the text and hold the slot open.
      slot.valid = [&, is_form_number = slot.valid](std::string& text) {
        return ld1_v(text) && is_form_number(text);
      };
      const Gbk number = to_gbk(read_slot(*win_, slot));
      if (number.view().blank()) return;

      const std::optional<Record> registered = codes_.find(codes_.field("a1"), number);
      if (!registered) {
        // The temporary window lives until wait_message returns. After that an unknown number ends
        // the whole entry, not just this form.
        wait_message(*ui_.open_window({.rows = 3, .columns = 60}),
                     "    该代码不存在,请先录入代码.按任意键返回");
        return;
      }
      FieldCopier(codes_.schema(), layout(), kIdentity).copy(*registered, form_);
      take_codes(*registered);
      while (const std::optional<Gbk> row = ask_row()) enter_row(*row);
    }
  }

 private:
  const Schema& layout() const { return data_.table().schema(); }

  /// Completes a unit's bare code to its lowest form number. The slot must then stay open, so that
  /// the user sees which form that is.
  bool ld1_v(std::string& text) {
    const Gbk code = to_gbk(text);
    // Text of another length is left to the ordinary check. That includes a completed number,
    // which is one longer than the bare code and so passes when the user confirms it.
    if (code.view().size() != kUnitCodeWidth) return true;
    const Field a1 = codes_.field("a1");
    std::optional<GbkView> lowest;
    for (const Record form : codes_.records()) {
      const GbkView number = form.text(a1);
      // Compares without the leading character: for the code X, registered forms 1X and 2X give
      // 1X.
      if (number.from(1) == code.view() && (!lowest || number < *lowest)) lowest = number;
    }
    if (!lowest) return true;
    text = lowest->utf8();
    // A completed unit code suggests the basic form, so its row is offered at the next question.
    row_preset_ = kBasicFormRow;
    return false;
  }

  /// Nothing when the user is done with the form.
  std::optional<Gbk> ask_row() {
    // A change that did not reach the medium is told before the next row is asked for.
    data_.wait_until_stored();
    show_between_records();
    win_->say(kPrompt, "回车返回，基层序号99，综合序号 1～26。");
    // The preset serves one question. Later ones offer 0, so that confirming it leaves the form.
    Slot slot = row_slot(std::exchange(row_preset_, "0"));
    const bool answered = read_slots(*win_, {&slot, 1});
    win_->clear_rows(kPrompt.row, kPrompt.row);
    if (!answered || slot.value == "0") return std::nullopt;
    // Brings the typed number into its stored form, because find_row compares texts.
    return row_code(Number::parse_leading(slot.value));
  }

  void enter_row(GbkView row) {
    // Opening the existing record keeps a form from getting the same row twice.
    if (const std::optional<std::size_t> position = find_row(row)) {
      review_records(ui_, *win_, data_, *position,
                     {.order = kI202DataKey,
                      .prompt_row = kPrompt.row,
                      .bells_before_prompt = 3,
                      .at_either_end = "遇到结束标志,不能向前或向后!",
                      .deletion_question = "记录删除，确定吗？",
                      .after_deletion = AfterDeletion::kSameRecordNumber,
                      .show = [&](std::size_t shown) { make_current(shown); },
                      .edit = [&](std::size_t shown) { edit(shown); }});
      return;
    }
    // Sets the row in a copy, so that form_ stays free of row and figures for the next record.
    RecordBuffer record = form_;
    record.set(a5_, row);
    // Appended before editing, because the entry slots are made for a position in the table.
    const std::size_t position = data_.append(record);
    show_header(record, position);
    edit(position);
  }

  std::optional<std::size_t> find_row(GbkView row) const {
    const GbkView number = form_.text(a1_);
    for (const Record record : data_.table().records()) {
      if (record.text(a1_) == number && record.text(a5_) == row) return record.position();
    }
    return std::nullopt;
  }

  /// Shows a record, whose form is from now on the one to which new rows are added.
  void make_current(std::size_t position) {
    const Record record = data_.record(position);
    FieldCopier(layout(), layout(), kIdentity).copy(record, form_);
    // The identity comes from the record, but the codes come from the code table if the form is
    // still registered. Otherwise the record's own codes are carried on.
    if (const std::optional<Record> form = codes_.find(codes_.field("a1"), record.text(a1_))) {
      take_codes(*form);
    } else {
      FieldCopier(layout(), layout(), kCodesInData).copy(record, form_);
    }
    show_header(record, position);
    for (const Slot& slot : ld212(data_, position)) win_->put(slot);
  }

  void take_codes(Record registered) {
    FieldCopier(codes_.fields(kCodesInCodeTable), layout().fields(kCodesInData))
        .copy(registered, form_);
  }

  void edit(std::size_t position) {
    std::vector<Slot> slots = ld212(data_, position);
    read_slots(*win_, slots);
  }

  void show_between_records() {
    show_header(form_, 0);
    ld211(*win_);
  }

  // Also used with form_, which has no row yet; position 0 then stands for no record.
  void show_header(Record record, std::size_t position) {
    Slot number = form_number_slot(kFormNumber);
    number.value = record.display(a1_);
    win_->put(number);
    win_->put(row_slot(record.text(a5_).trimmed().utf8()));
    win_->put({.name = a_.name,
               .at = kName,
               .width = kNameRoom,
               .value = record.text(a_).left(kNameRoom).utf8()});
    show_record_number(*win_, kRecordNumber, kRecordNumberWidth, position);
  }

  Ui& ui_;
  const Table codes_;
  // Members are initialised in the order declared here. The fields and form_ below call layout(),
  // which reads data_, so they must stay after it.
  TableEditor data_;
  const Field a_ = layout().field("a");
  const Field a1_ = layout().field("a1");
  const Field a5_ = layout().field("a5");
  const std::unique_ptr<CharWindow> win_;
  /// The current form, as a data record that lacks only its row and figures.
  RecordBuffer form_{layout()};
  std::string row_preset_;
};

}  // namespace

void ld21(Context& context) { FigureEntry(context).run(); }

}  // namespace vemo
