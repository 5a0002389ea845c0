/*
 * Runs the screen on which the code table is entered and corrected. It asks for a form number in a
 * loop: a number that is registered opens the record review, a new one is appended and then
 * described, and a blank one ends the screen. Describing a form first reads its name and kind,
 * then paints and reads the detail slots for that kind, and clears the fields of the other kind.
 * Edits go through the TableEditor, which the review shares.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/record_screen.h"
#include "files/utf8.h"
#include "quarterly/commands.h"
#include "quarterly/form_layout.h"
#include "quarterly/header_slots.h"
#include "quarterly/record_review.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

constexpr int kLeft = 2;
constexpr Cell kRecordNumber{3, kLeft + 9};
constexpr Cell kFormNumber{4, kLeft + 9};
constexpr Cell kName{4, kLeft + 31};
constexpr Cell kKind{5, kLeft + 11};
constexpr int kRecordNumberWidth = 3;
constexpr int kNameWidth = 40;
constexpr int kFirstDetailRow = 6;
constexpr int kPromptRow = 23;
constexpr int kLastRow = 24;

struct Text {
  int row;
  std::string_view text;
};

// The gaps in these texts are where the slots stand, so a text and the cells defined above have to
// be changed together.
constexpr Text kFixedTexts[] = {
    {0, "报表编号第１位为经济类型"},
    {2, "⒈国有中央    ⒉国有地方    ⒊集    体    ⒋其他中央    ⒌其他地方"},
    {3, "记录号"},
    {4, "报表编号              单位名称"},
    {5, "基层或综合    ⒈基层表        ⒉综合表"},
};

constexpr Text kBasicFormTexts[] = {
    {6, "上年末从业人数"},
    {10, "基层表序号    类别            行业"},
    {12, "2.企业          7.农林   12批零    17房地   22教育"},
    {14, "3.事业          8.采掘   13交通    18租赁   23卫生"},
    {16, "4.机关          9.制造   14餐饮    19科研   24文体"},
    {18, "5.非营利        10电力   15信息    20水利   25公共"},
    {20, "6.其他          11建筑   16金融    21居民   26国际"},
};

constexpr Text kCompositeFormTexts[] = {
    {8, "综合表序号(0.无数据,1.有数据)"},
    {10, "1.总计            7.农林            14餐饮            21居民"},
    {12, "2.企业            8.采掘            15信息            22教育"},
    {14, "3.事业            9.制造            16金融            23卫生"},
    {16, "4.机关            10电力            17房地            24文体"},
    {18, "5.非营利          11建筑            18租赁            25公共"},
    {20, "6.其他            12批零            19科研            26国际"},
    {22, "                  13交通            20水利"},
};

/// The rows whose flags stand in each of the four columns of those texts.
constexpr RowRange kFlagColumns[] = {{1, 6}, {7, 13}, {14, 20}, {21, 26}};
// The first flag stands at row 10, column 11. Further columns lie 18 apart, at 29, 47 and 65, and
// flags within a column are two rows apart.
constexpr Cell kFirstFlag{10, kLeft + 9};
constexpr int kFlagColumnWidth = 18;

class CodeTableEntry {
 public:
  // Members are built in the order of their declaration: ui_ has to come before win_, which is
  // opened from it. The function given to codes_ calls field(), which itself reads codes_, so it
  // can only work once the editor is built.
  explicit CodeTableEntry(Context& context)
      : ui_(context.ui),
        codes_(context.lj, kI202Codes,
               [this](const Record& form) {
                 return "报表编号" + form.text(field("a1")).trimmed().utf8();
               }),
        win_(ui_.open_window({.title = " 定报代码表数据录入", .rows = 25, .columns = 79})) {
    paint(kFixedTexts);
  }

  void run() {
    for (;;) {
      // A change that did not reach the medium is told before the next form is asked for.
      codes_.wait_until_stored();
      // An empty record blanks the header slots, so nothing of the previous form stays on the
      // screen.
      show(RecordBuffer(table().schema()));
      const Gbk number = to_gbk(read_slot(*win_, form_number_slot(kFormNumber)));
      if (number.view().blank()) return;

      // The lookup decides between review and entry, so a number that is already registered is not
      // appended a second time here.
      if (const std::optional<Record> registered = table().find(field("a1"), number)) {
        review_records(ui_, *win_, codes_, registered->position(),
                       {.order = "a1",
                        .prompt_row = kPromptRow,
                        .at_either_end = "遇到结束标志",
                        .deletion_question = "确定吗？",
                        .show = [&](std::size_t position) { show(codes_.record(position)); },
                        .edit = [&](std::size_t position) { ld231(position); }});
      } else {
        RecordBuffer form(table().schema());
        form.set(field("a1"), number);
        form.set(field("a2"), number.view().left(1));
        // The form is appended with only its number and first digit before the rest is asked for,
        // since the slots work on a record by its position.
        ld231(codes_.append(form));
      }
    }
  }

 private:
  const Table& table() const { return codes_.table(); }
  Field field(std::string_view name) const { return table().field(name); }

  /// Lets the user describe the form at `position`.
  void ld231(std::size_t position) {
    show_record_number(*win_, kRecordNumber, kRecordNumberWidth, position);
    Slot name = field_slot(codes_, position, "a", kName);
    name.typing = Typing::kWords;
    // A longer name, taken over from the annual report, keeps its room.
    if (columns_of(name.value) <= kNameWidth) name.width = std::min(name.width, kNameWidth);
    read({name, code_slot(position, "a0", kKind, 1, 2)});

    // The kind is read back from the record, after the slots have been read, to choose the
    // details. With any other value no details are asked for.
    const GbkView kind = codes_.record(position).text(field("a0"));
    if (kind == kBasicForm) {
      describe_basic_form(position);
    } else if (kind == kCompositeForm) {
      describe_composite_form(position);
    }
    // Rows 6 to 24 hold the details of either kind. Clearing them keeps the texts of one kind from
    // showing through when the next form is of the other.
    win_->clear_rows(kFirstDetailRow, kLastRow);
  }

  void describe_basic_form(std::size_t position) {
    // A basic form has no row flags, so those left from a time when it was composite are set to 0
    // before its own codes are asked for.
    codes_.change(position, [&](RecordBuffer& form) {
      for (const Field& flag : row_flags(table().schema())) form.set(flag, 0);
    });
    paint(kBasicFormTexts);
    read({field_slot(codes_, position, "p1", {6, kLeft + 15}),
          code_slot(position, "a3", {10, kLeft + 19}, kCategoryRows.first, kCategoryRows.last),
          code_slot(position, "a4", {10, kLeft + 35}, kIndustryRows.first, kIndustryRows.last)});
    const Field a4 = field("a4");
    // The typed code is turned into a number and back into a row code, so that it is stored in the
    // same form that the code table audit gives it.
    codes_.set(position, a4, row_code(value_of(codes_.record(position).text(a4))));
  }

  void describe_composite_form(std::size_t position) {
    // This is the counterpart of the basic form: its category and industry codes are cleared
    // before the flags are read.
    codes_.change(position, [&](RecordBuffer& form) {
      for (const Field& code : table().fields("a3 a4")) form.clear(code);
    });
    paint(kCompositeFormTexts);
    std::vector<Slot> slots;
    Cell at = kFirstFlag;
    // Each range fills one column from the top. Rows 7 to 13 stand at column 29, from screen row
    // 10 down to 22, and row 14 starts again at row 10 in column 47.
    for (const RowRange rows : kFlagColumns) {
      for (const Field& flag : row_flags(table().schema(), rows)) {
        // Every composite form carries the total row, whose flag comes first.
        slots.push_back(code_slot(position, flag.name, at, slots.empty() ? 1 : 0, 1));
        at.row += 2;
      }
      at = {kFirstFlag.row, at.column + kFlagColumnWidth};
    }
    read(slots);
  }

  /// A slot that may be left only with a whole number from `lowest` to `highest`.
  Slot code_slot(std::size_t position, std::string_view name, Cell at, int lowest, int highest) {
    Slot slot = field_slot(codes_, position, name, at);
    slot.mask = Mask::kNumber;
    // Leading blanks are dropped from the shown value. If it is all blanks, the search finds
    // nothing and the whole value is erased.
    slot.value.erase(0, slot.value.find_first_not_of(' '));
    // The limits are captured by value because the slot outlives this call. With limits 1 and 2,
    // "2" passes, "3" is out of range, and "1.5" lies within it but is refused because it differs
    // from its rounded value.
    slot.valid = [=](std::string& text) {
      const Number code = Number::parse_leading(text);
      return code >= lowest && code <= highest && code == code.rounded();
    };
    return slot;
  }

  // Fills the header only, for a stored record as well as for the empty one that run() passes to
  // blank it.
  void show(Record form) {
    Slot number = form_number_slot(kFormNumber);
    number.value = form.display(field("a1"));
    win_->put(number);
    win_->put({.name = "a", .at = kName, .width = kNameWidth, .value = form.display(field("a"))});
    win_->put({.name = "a0", .at = kKind, .value = form.display(field("a0"))});
    show_record_number(*win_, kRecordNumber, kRecordNumberWidth, form.position());
  }

  void paint(std::span<const Text> texts) {
    for (const Text& text : texts) win_->say({text.row, kLeft}, text.text);
  }

  // The slots are taken by value, so callers can pass a braced list, and the copy lives until
  // reading has ended.
  void read(std::vector<Slot> slots) { read_slots(*win_, slots); }

  Ui& ui_;
  TableEditor codes_;
  const std::unique_ptr<CharWindow> win_;
};

}  // namespace

void ld23(Context& context) { CodeTableEntry(context).run(); }

}  // namespace vemo
