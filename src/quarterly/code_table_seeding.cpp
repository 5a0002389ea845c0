// Registers the units of the annual report as basic forms of I202.

#include <string>
#include <unordered_map>
#include <vector>

#include "common/list_choice_form.h"
#include "common/preview.h"
#include "common/unit_table.h"
#include "exchange/class_codes.h"
#include "quarterly/commands.h"
#include "quarterly/form_layout.h"
#include "quarterly/tables.h"
#include "summary/classification.h"
#include "table/field_copier.h"
#include "table/order.h"

namespace vemo {
namespace {

// Scratch space for one conversion: convert fills it, and seed_code_table empties it after the
// listing has been written.
constexpr std::string_view kWorkingTable = "ld/dm";

/// The classification, and with it the industry division b070.
Table m31p2(const Table& units) {
  // The division is the front of the industry code: a b07 of "4710" gives a b070 of "47". Both
  // fields are looked up once, when the callback is built, not again for each unit.
  return classify(units, [b07 = units.field("b07"), b070 = units.field("b070")](
                             RecordBuffer& unit) { unit.set(b070, unit.text(b07).left(2)); });
}

/// Fills the working table with the units, their class codes, and their headcount in w02.
Table convert(const Table& units) {
  TableWriter writer(Table(units.folder(), kWorkingTable));
  const Schema& layout = writer.schema();
  // Source and target lie in the same record, so w01 must already be in the buffer when this
  // copier runs.
  const FieldCopier headcount(layout.fields("w01"), layout.fields("w02"));
  writer.add_by_name(units.schema(), units.records(),
                     in_turn({store_class_codes(layout),
                              [&](RecordBuffer& unit) { headcount.copy(unit, unit); }}));
  return writer.commit();
}

/// Describes a form of the code table as the basic form of a converted unit.
class FormDescriber {
 public:
  // The two lists pair up by position: b02 goes to a, w01 to p1, b06 to c18, b070 to c07 and b07
  // to c007. A name added to one list needs its partner at the same place in the other.
  FormDescriber(const Schema& units, const Schema& codes)
      : values_(units.fields("b02 a2 a3 a4 w01 b001 b0011 b06 b08 b070 b07  axe"),
                codes.fields("a   a2 a3 a4 p1  b001 b0011 c18 c09 c07  c007 axe")),
        w01_(units.field("w01")),
        a3_(units.field("a3")),
        a0_(codes.field("a0")),
        by_category_(codes.fields("p2 p3 p4 p5 p6")),
        flags_(row_flags(codes)) {}

  // Leaves the form number a1 alone. The caller must have it in `form` already.
  void describe(Record unit, RecordBuffer& form) const {
    values_.copy(unit, form);
    form.set(a0_, kBasicForm);
    const Number category = value_of(unit.text(a3_));
    // Counts along with the fields p2 to p6. If the first category row is r, an a3 equal to r+2
    // puts w01 into p4 and 0 into the other four. An a3 outside these rows leaves all five at 0.
    int row = kCategoryRows.first;
    for (const Field& headcount : by_category_) {
      form.set(headcount, category == row++ ? unit.number(w01_) : 0);
    }
    // Clears row marks left from a time when the form was composite; a basic form is expected to
    // have its one fixed row whatever the flags say.
    for (const Field& flag : flags_) form.set(flag, 0);
  }

 private:
  FieldCopier values_;
  Field w01_;
  Field a3_;
  Field a0_;
  Fields by_category_;
  Fields flags_;
};

/// A unit's form number is its economic type followed by its field `code`. Of several units with
/// one number the first decides where a new form stands, and the last what it holds.
void register_forms(const Table& converted, const Records& units, std::string_view code) {
  const Field a2 = converted.field("a2");
  const Field unit_code = converted.field(code);
  std::vector<Gbk> numbers;
  std::unordered_map<std::string, Record> waiting;
  for (const Record unit : units) {
    // Repeated numbers stay in the list. The map decides later that just the first of them adds a
    // form.
    numbers.push_back(unit.text(a2) + unit.text(unit_code));
    waiting.insert_or_assign(std::string(numbers.back().view().bytes()), unit);
  }

  const Table codes(converted.folder(), kI202Codes);
  const Field a1 = codes.field("a1");
  const FormDescriber describer(converted.schema(), codes.schema());
  const auto describe_if_waiting = [&](GbkView number, RecordBuffer& form) {
    // Taking the entry out makes a number usable once. For units numbered A, B, A with A
    // registered, the first loop describes A from the third unit, and the second loop then finds B
    // alone still waiting.
    const auto entry = waiting.extract(std::string(number.bytes()));
    if (entry) describer.describe(entry.mapped(), form);
    return !entry.empty();
  };

  TableWriter writer(codes);
  const RecordBuffer blank(codes.schema());
  RecordBuffer form = blank;
  // Registered forms keep their order and are written back even if no unit matches them. Where one
  // matches, the fields that describe does not set keep their old content.
  for (const Record registered : codes.records()) {
    form.assign(registered);
    describe_if_waiting(registered.text(a1), form);
    writer.add_as_stored(form);
  }
  for (const Gbk& number : numbers) {
    // Starts from the blank record again, so that nothing of the previous form carries over.
    form.assign(blank);
    form.set(a1, number);
    if (describe_if_waiting(number, form)) writer.add(form);
  }
  writer.commit();
}

void seed_code_table(Context& context, const Choice& choice) {
  const Table annual(context.lj, kAnnualUnits);
  const std::string kind = choice.code(1);
  if (annual.empty()) {
    choice.form.show_status("I102表数据库为空，无法转换代码，按任意键返回！");
    return;
  }
  if (kind != "1" && kind != "2") {
    choice.form.show_status("转换种类应为1或2，无法转换代码！");
    return;
  }

  choice.form.show_status("正在进行转换代码,请稍等！");
  const Table classified = m31p2(annual);
  const Table converted = convert(write_table(context.lj, "ld/cxout", classified.schema(),
                                              classified.records(), Durability::kWorkFile));
  // This order matters beyond the listing: it fixes where new forms are added, and which of
  // several units with one number comes last and so fills the form.
  const Records units = sorted(converted, "b001 b0011 a2 a4");
  register_forms(converted, units, kind == "1" ? "b01" : "b0011");
  const Table list =
      write_table(context.lj, "ld/dmk", converted.schema(), units, Durability::kWorkFile);
  // Must follow the writing of ld/dmk, whose records come from this working table.
  empty_table(context.lj, kWorkingTable);

  choice.form.show_status("  转换代码结束！");
  preview_then_print(context, "ld/dmk", list, list.records());
}

// Each item reads as code, "- " and name. seed_code_table accepts just the codes 1 and 2, so a
// further record in ld/zhdm would be listed but refused.
std::vector<std::string> conversion_kinds(const Folder& lj) {
  const Table kinds(lj, "ld/zhdm");
  std::vector<std::string> items;
  for (const Record kind : kinds.records()) {
    items.push_back(kind.display(kinds.field("dqm")) + "- " + kind.display(kinds.field("name")));
  }
  return items;
}

}  // namespace

void m61(Context& context) {
  list_choice_form(context,
                   {.caption = "LD102-1表转换代码",
                    .background = "icon/clouds.jpg",
                    .list = {.prompt = "请选择转换种类： ",
                             .items = fixed_items(conversion_kinds(context.lj)),
                             .locked = true},
                    .action = "转换代码"},
                   [&](const Choice& choice) { seed_code_table(context, choice); });
}

}  // namespace vemo
