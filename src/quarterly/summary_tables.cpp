#include "quarterly/summary_tables.h"

#include <functional>
#include <optional>
#include <span>

#include "common/average_wage.h"
#include "common/parameters.h"
#include "quarterly/form_layout.h"
#include "quarterly/tables.h"
#include "table/field_copier.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

constexpr AverageWage kMonthlyAverages[] = {
    {"wa1", "d14", "d8"},   // all employed
    {"wa2", "d15", "d9"},   // on-post staff
    {"wa3", "d16", "d10"},  // dispatched workers
    {"wa4", "d18", "d12"},  // other employed
    {"wa5", "d26", "d25"},  // off-post staff
};

/// All work tables have the layout of the data table. In lz/mn to lz/mn3 the name field `a`
/// holds the group followed by the row.
class Summary {
 public:
  explicit Summary(const Table& data) : lj_(data.folder()), layout_(data.schema()) {}

  /// The records of the summary result, in the order of group and row.
  RecordBuffers totals_of(const Records& records) const {
    RecordBuffers result = spread_and_total(records);

    RecordBuffers regrouped = result;
    for (RecordBuffer& row : regrouped) {
      const GbkView type = row.text(a2_);
      if (type != "3") put_in_group(row, type < "3" ? GbkView("6") : GbkView("7"));
    }
    const auto is_combined = [&](Record row) { return row.text(a2_) != "3"; };
    const RecordBuffers by_ownership =
        total_by_group_and_row(selected(records_of(regrouped), is_combined));
    for (RecordBuffer& row : regrouped) put_in_group(row, "8");
    const RecordBuffers overall = total_by_group_and_row(records_of(regrouped));

    write_work_table("lz/mn1", records_of(regrouped));
    write_work_table("lz/mn2", records_of(by_ownership));
    write_work_table("lz/mn3", records_of(overall));
    result.insert(result.end(), by_ownership.begin(), by_ownership.end());
    result.insert(result.end(), overall.begin(), overall.end());
    for (RecordBuffer& row : result) sign(row);
    return result;
  }

  /// Adds every row of every group that `totals` holds to the print table.
  void add_print_rows(const Records& totals, int mom, TableWriter& print) const {
    const Table names(lj_, "lz/b0611");
    const FieldCopier header(office_.schema(), print.schema(),
                             "cs3 dwmc dwfzr fr name tele year mom");
    const Field zclx = print.schema().field("zclx");
    const RecordEdit averages = store_averages(print.schema(), kMonthlyAverages, mom);

    for (const std::span<const Record> group : runs_of(totals, {a2_})) {
      const std::optional<Record> name = names.find(names.field("y_key"), group.front().text(a2_));
      const RecordBuffers rows = with_template_rows({group.begin(), group.end()});
      print.add_by_name(layout_, records_of(rows), [&](RecordBuffer& row) {
        header.copy(office_.first_record(), row);
        row.set(zclx, name ? name->text(names.field("des")) : GbkView());
        averages(row);
      });
    }
  }

 private:
  /// Writes the rows of the composite forms, and each basic form once in each of its three rows,
  /// into the scratch table. Returns their totals by economic type and row.
  RecordBuffers spread_and_total(const Records& records) const {
    TotalsByKey by_type({a2_, a5_}, figures_);
    const auto is_basic = [&](Record record) { return is_basic_row(record.text(a5_)); };
    const Records basic = selected(records, is_basic);
    const auto put_in_row = [&](RecordBuffer& record, GbkView row) {
      record.set(a5_, row);
      put_in_group(record, record.text(a2_));
      by_type.add(record);
    };

    TableWriter spread(lj_, kI202Scratch, layout_, Durability::kWorkFile);
    spread.add(selected(records, std::not_fn(is_basic)),
               [&](RecordBuffer& row) { put_in_row(row, row.text(a5_)); });
    spread.add(basic, [&](RecordBuffer& form) { put_in_row(form, " 1"); });
    spread.add(basic, [&](RecordBuffer& form) { put_in_row(form, " " + form.text(a3_)); });
    spread.add(basic, [&](RecordBuffer& form) { put_in_row(form, form.text(a4_)); });
    spread.commit();
    return by_type.totals();
  }

  void put_in_group(RecordBuffer& row, GbkView group) const {
    row.set(a_, group + row.text(a5_));
    row.set(a2_, group);
  }

  /// The economic types go to the office above as composite forms; the combined groups do not.
  void sign(RecordBuffer& row) const {
    const Record office = office_.first_record();
    const GbkView group = row.text(a2_);
    row.set(a1_,
            begins_with_economic_type(group) ? group + office.text(office_.field("cs3")) : Gbk());
    row.set(a_, office.text(office_.field("b02")));
  }

  /// The template's rows come first, so that a total takes its name from them.
  RecordBuffers with_template_rows(const Records& group) const {
    write_work_table("lz/ldjg1mn", group);
    const Table row_template(lj_, "lz/ldzl1");
    const FieldCopier identity(layout_, layout_, "a1 a2");
    TableWriter writer(lj_, "lz/ldjg1mn1", layout_, Durability::kWorkFile);
    writer.add_by_name(row_template.schema(), row_template.records(),
                       [&](RecordBuffer& row) { identity.copy(group.front(), row); });
    writer.add(group);
    const Table rows = writer.commit();
    return total_by_group_and_row(rows.records());
  }

  RecordBuffers total_by_group_and_row(const Records& records) const {
    return total(sorted(records, {a2_, a5_}), {a2_, a5_}, figures_);
  }

  void write_work_table(std::string_view name, const Records& records) const {
    write_table(lj_, name, layout_, records, Durability::kWorkFile);
  }

  const Folder& lj_;
  const Schema& layout_;
  const Table office_{lj_, kParameters};
  const Field a_ = layout_.field("a");
  const Field a1_ = layout_.field("a1");
  const Field a2_ = layout_.field("a2");
  const Field a3_ = layout_.field("a3");
  const Field a4_ = layout_.field("a4");
  const Field a5_ = layout_.field("a5");
  // Under the result's name, which an error about a total too wide should give.
  const Fields figures_ = figure_fields(Schema(table_file(kI202Summary), layout_.stored_fields()));
};

}  // namespace

void write_summary_tables(const Table& data, const Records& records, int mom) {
  const Summary summary(data);
  const RecordBuffers totals = summary.totals_of(records);

  TableWriter result(data.folder(), kI202Summary, data.schema(), Durability::kFlushed);
  TableWriter print(Table(data.folder(), kI202SummaryPrint));
  result.add(records_of(totals));
  summary.add_print_rows(records_of(totals), mom, print);
  print.finish();
  result.commit();
  print.commit();
}

}  // namespace vemo
