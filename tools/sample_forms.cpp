/*
 * Fills a code table and a data table with invented forms, each fully determined by its number. A
 * FormMaker builds one record of codes and one or more records of figures per form, with the
 * identifying fields copied from the first to the others. Both tables are committed once, after
 * the last form, so an exception while adding reaches neither commit.
 */
#include "sample_forms.h"

#include <fmt/core.h>

#include <cstdint>
#include <string>

#include "dice.h"
#include "quarterly/tables.h"
#include "table/field_copier.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

constexpr std::size_t kFormsPerComposite = 100;

/// The fields of one kind of staff: persons at the end, their average, wages and average wage.
constexpr std::string_view kAllStaff = "d1 d8 d14 d20";
constexpr std::string_view kOnPost = "d3 d9 d15 d21";
constexpr std::string_view kDispatched = "d4 d10 d16 d22";
constexpr std::string_view kOthers = "d6 d12 d18 d23";

struct Staff {
  std::int64_t at_end;
  std::int64_t average;
  std::int64_t wages;
};

// Up to 16 persons the shift of at most 6 percent truncates to nothing, so none at the end means
// none on average. With 100 at the end, 5 percent and a factor of 20, the result is 100, 105 and
// 2100.
Staff invent_staff(Dice& dice, std::int64_t fewest, std::int64_t most) {
  const std::int64_t at_end = dice.between(fewest, most);
  const std::int64_t average = at_end + dice.percent_of(at_end, -6, 6);
  return {at_end, average, average * dice.between(9, 36)};
}

class FormMaker {
 public:
  explicit FormMaker(const Folder& lj)
      : codes_(Table(lj, kI202Codes)), data_(Table(lj, kI202Data)) {}

  void add(std::size_t number) {
    Dice dice(number);
    const std::int64_t type = dice.between(1, 5);
    const std::int64_t category = dice.between(2, 6);
    const std::int64_t industry = dice.between(7, 26);
    const bool composite = number % kFormsPerComposite == kFormsPerComposite - 1;

    RecordBuffer form = blank_form_;
    const auto describe = [&](std::string_view name, const std::string& value) {
      form.set(codes_.schema().field(name), to_gbk(value));
    };
    // Multiplying by a number prime to the range scatters the codes and keeps them distinct.
    describe("a1", fmt::format("{}{:09}", type, number * 7'654'321 % 1'000'000'000));
    describe("a", fmt::format("临江市第{}{}", number + 1, composite ? "管理局" : "公司"));
    describe("a0", composite ? "2" : "1");
    describe("a2", std::to_string(type));
    if (!composite) {
      describe("a3", std::to_string(category));
      describe("a4", fmt::format("{:>2}", industry));
    }

    RecordBuffer record = blank_record_;
    // Has to follow the describe() calls above, since it takes their values. A composite form has
    // set neither a3 nor a4, so its records keep these as in the blank form.
    identity_.copy(form, record);
    invent_figures(dice, record);
    if (composite) {
      // The ranges 1, 2 to 6 and 7 to 26 do not overlap, so the three rows of a form differ. They
      // carry the same figures; only a5 changes between them.
      for (const std::int64_t row : {std::int64_t{1}, category, industry}) {
        describe(fmt::format("b{}", row), "1");
        add_row(record, fmt::format("{:>2}", row));
      }
    } else {
      add_row(record, kBasicFormRow);
    }
    // Comes after the loop, which still marks the b fields of the form.
    codes_.add(form);
  }

  void commit() {
    codes_.commit();
    data_.commit();
  }

 private:
  void invent_figures(Dice& dice, RecordBuffer& record) const {
    const auto store = [&](std::string_view names, const Staff& staff) {
      const Fields fields = data_.schema().fields(names);
      record.set(fields[0], staff.at_end);
      record.set(fields[1], staff.average);
      record.set(fields[2], staff.wages);
      // Wages of 2100 over an average of 105 persons give 20000. The average can be zero for
      // dispatched staff and others, hence the test before dividing.
      record.set(fields[3], staff.average == 0 ? 0 : staff.wages * 1000 / staff.average);
      return staff;
    };
    const Staff on_post = store(kOnPost, invent_staff(dice, 10, 200));
    const Staff dispatched = store(kDispatched, invent_staff(dice, 0, 20));
    const Staff others = store(kOthers, invent_staff(dice, 0, 8));
    store(kAllStaff, {on_post.at_end + dispatched.at_end + others.at_end,
                      on_post.average + dispatched.average + others.average,
                      on_post.wages + dispatched.wages + others.wages});
    record.set(data_.schema().field("d2"), dice.percent_of(on_post.at_end, 5, 20));
  }

  void add_row(RecordBuffer& record, std::string_view row) {
    record.set(data_.schema().field("a5"), to_gbk(row));
    data_.add(record);
  }

  // Members are initialized in the order of declaration, so the writers must stay above the
  // members built from their schemas.
  TableWriter codes_;
  TableWriter data_;
  const RecordBuffer blank_form_{codes_.schema()};
  const RecordBuffer blank_record_{data_.schema()};
  const FieldCopier identity_{codes_.schema(), data_.schema(), "a1 a a2 a3 a4"};
};

}  // namespace

void write_sample_forms(const Folder& lj, std::size_t count) {
  FormMaker maker(lj);
  for (std::size_t number = 0; number < count; ++number) maker.add(number);
  maker.commit();
}

}  // namespace vemo
