/*
 * Writes a table of invented units whose figures add up. For each number a UnitMaker fills one
 * shared record, first the descriptive fields, then the figures, and write_sample_units() copies
 * it, adds the staff averages and hands it to the writer. Two streams of dice separate what lasts
 * from what changes: the first depends on the unit's number alone, the second also on the edition.
 * Every draw moves its stream on, so adding, dropping or reordering one alters the values drawn
 * after it.
 */
#include "sample_units.h"

#include <fmt/core.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/average_wage.h"
#include "common/installation.h"
#include "common/table_definition.h"
#include "dice.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

struct Kind {
  std::string_view b06, b19, b80, b211, ending;
};

constexpr Kind kKinds[] = {
    {"110", "1", "1", "10", "总厂"},         {"110", "", "2", "20", "中心"},
    {"110", "", "2", "20", "研究所"},        {"110", "", "3", "30", "管理局"},
    {"120", "2", "1", "10", "合作社"},       {"130", "2", "1", "10", "股份合作公司"},
    {"141", "1", "1", "10", "联营公司"},     {"151", "1", "1", "10", "集团有限公司"},
    {"159", "3", "1", "10", "有限责任公司"}, {"160", "1", "1", "10", "股份有限公司"},
    {"190", "", "4", "40", "协会"},          {"190", "", "9", "90", "服务站"},
    {"210", "4", "1", "10", "合资有限公司"}, {"310", "5", "1", "10", "中外合资有限公司"},
};
constexpr std::string_view kAffiliations[] = {"10", "20", "20", "40", "50", "61", "90"};
constexpr std::string_view kOrigins[] = {"", "", "98", "99"};
constexpr std::string_view kBrands[] = {"晨光", "长青", "恒远", "锦程",
                                        "明川", "瑞丰", "泰和", "新禾"};
constexpr std::string_view kPersons[] = {"王建华", "李秀英", "张志强", "刘敏", "陈晓东", "赵丽"};

class UnitMaker {
 public:
  UnitMaker(const Schema& schema, const Sample& sample) : sample_(sample), unit_(schema) {
    for (const Field& field : schema.fields()) fields_.emplace(field.name, field);
  }

  // Returns the one buffer that the next call overwrites, so a caller that keeps or edits a unit
  // must copy it.
  const RecordBuffer& make(std::size_t number) {
    Dice lasting(number);
    // The factor 31 keeps the seeds of units and editions apart as long as editions stay below 31:
    // unit 1 has 38 in edition 0 and 39 in edition 1, while unit 2 starts at 69.
    Dice changing(number * 31 + sample_.edition + 7);
    describe(number, lasting);
    count(lasting, changing);
    return unit_;
  }

 private:
  /// The first two fields of an installed code table.
  using Codes = std::vector<std::pair<std::string, std::string>>;

  static Codes codes_of(std::string_view table) {
    const TableDefinition list =
        read_table_definition({system_files(), installation_sources()}, table);
    const Fields& fields = list.schema.fields();
    Codes codes;
    for (const Record row : list.rows) {
      codes.emplace_back(row.display(fields[0]), row.display(fields[1]));
    }
    return codes;
  }

  // The periodic layout lacks some fields; their values are dropped.
  void text(std::string_view name, std::string_view value) {
    // The value was drawn before this call, so a missing field uses up the same dice and later
    // draws match in both layouts. Blank values are stored too, because the buffer still holds the
    // previous unit's.
    const auto field = fields_.find(name);
    if (field != fields_.end()) unit_.set(field->second, to_gbk(value));
  }
  void figure(std::string_view name, std::int64_t value) {
    const auto field = fields_.find(name);
    if (field != fields_.end()) unit_.set(field->second, value);
  }

  /// Shares `whole` out over the lines from `first` on, in the proportions of `shares`.
  std::vector<std::int64_t> split(char prefix, int first, std::int64_t whole,
                                  const std::vector<std::int64_t>& shares) {
    std::int64_t remaining_shares = 0;
    for (const std::int64_t share : shares) remaining_shares += share;
    std::vector<std::int64_t> parts;
    for (const std::int64_t share : shares) {
      // Rounds each part up and takes it off what is left, so the last share above zero gets
      // exactly the rest and the parts add up to `whole`. Sharing 10 by 3, 2, 1 gives 30/6 = 5,
      // then 10/3 rounded up to 4, then 1. A zero share is tested first, since no shares may
      // remain to divide by.
      parts.push_back(share == 0 ? 0 : (whole * share + remaining_shares - 1) / remaining_shares);
      figure(fmt::format("{}{:02}", prefix, first++), parts.back());
      whole -= parts.back();
      remaining_shares -= share;
    }
    return parts;
  }

  void describe(std::size_t number, Dice& dice) {
    const Kind& kind = dice.one_of(kKinds);
    const auto& [industry, activity] = dice.one_of(industries_);
    const auto& [division, place] = dice.one_of(divisions_);
    // Multiplying by a number prime to the range scatters the codes and keeps them distinct.
    const std::string code = fmt::format("{:09}", 100'000'000 + number * 7'654'321 % 900'000'000);
    text("b01", code);
    text("b109", fmt::format("91990000{}{}", code, number % 10));
    text("b02", fmt::format("临江市{}{}{}", dice.one_of(kBrands), activity, kind.ending));
    text("no", fmt::format("{:010}", number + 1));
    text("b001", division.substr(0, 2) + "0000");
    text("b0011", fmt::format("{:03}", number % 999 + 1));
    text("b076", activity);
    text("b07", industry);
    const std::string address = fmt::format("{}{}号", place, dice.between(1, 300));
    for (const char* name : {"addr", "b606"}) text(name, address);
    for (const char* name : {"b052", "b85"}) text(name, division);
    text("zipcode", "990" + division.substr(0, 3));
    text("b06", kind.b06);
    text("b19", kind.b19);
    text("b08", dice.one_of(kAffiliations));
    text("b12", "1");
    text("b80", kind.b80);
    text("b211", kind.b211);
    text("axe", dice.one_of(kOrigins));
    text("b033", dice.one_of(kPersons));
    for (const std::string name : {"dwfzr", "fr", "name", "tele"}) {
      const std::string value = name == "tele" ? fmt::format("555{:05}", dice.between(0, 99'999))
                                               : std::string(dice.one_of(kPersons));
      text(name, value);
      text(name + "1", value);
    }
    for (const char* name : {"b800", "b8001"}) text(name, "20170115");
    for (const char* name : {"bz", "gzw"}) text(name, "1");
  }

  void count(Dice& lasting, Dice& dice) {
    // About one unit in thirty may have up to 1500 persons; the others stop at 90. The lower bound
    // of 12 keeps `average`, a divisor below, above zero: 12 * 92 / 100 = 11, and 11 * 92 / 100 =
    // 10.
    const std::int64_t size = lasting.between(12, lasting.between(0, 29) == 0 ? 1500 : 90);
    const bool outlier = dice.between(0, 24) == 0;
    const std::int64_t persons = outlier ? size * 2 : dice.percent_of(size, 92, 108);
    const std::int64_t average = dice.percent_of(persons, 92, 106);
    const std::int64_t yearly_pay = outlier ? 23 : lasting.between(45, 130) + dice.between(0, 6);
    // Pay is per year and cut to the months covered: 50 persons at 60 for 3 months give 750. An
    // outlier has 23 instead of the usual 45 to 136.
    const std::int64_t wages = average * yearly_pay * sample_.months / 12;
    const std::vector<std::int64_t> kinds = {20, lasting.between(0, 4), lasting.between(0, 2)};
    const std::vector<std::int64_t> occupations = {2, lasting.between(2, 6), 3, 3, 5};

    figure("w52", 1);
    figure("w01", persons);
    figure("w02", dice.percent_of(persons, 20, 60));
    figure("w03", dice.percent_of(persons, 0, 5));
    figure("w69", dice.percent_of(persons, 4, 30));
    figure("w08", average);
    figure("w12", wages);
    figure("w96", dice.percent_of(persons, 0, 4));
    const std::int64_t on_post = split('w', 5, persons, kinds)[0];
    split('w', 86, persons, {1, 5, 5, 6, 3});
    split('w', 71, persons, occupations);
    // The inner split runs first and its parts weight the wages, so an occupation without average
    // staff gets no wages.
    split('w', 81, wages, split('w', 76, average, occupations));
    const std::vector<std::int64_t> averages = split('w', 9, average, kinds);
    // These staff earn three quarters of the overall average: with wages of 6000, 100 persons on
    // average and 10 of these, 600 * 3 / 4 = 450. With none of them the result is 0, so splitting
    // it below by two zero shares loses nothing.
    const std::int64_t others_wages = wages * (averages[1] + averages[2]) / average * 3 / 4;
    figure("w13", wages - others_wages);
    split('w', 14, wages - others_wages, {10, 6, 3, 1});
    split('w', 18, others_wages, {averages[1], averages[2]});

    const std::int64_t off_post = lasting.percent_of(size, 0, 3);
    for (const char* name : {"w66", "w67"}) figure(name, off_post);
    figure("w68", off_post * 18 * sample_.months / 12);

    split('r', 3, on_post, {2, 4, 3, 1});
    figure("r07", on_post / 2);
    // Takes the difference rather than a second half, so that with 41 on post r07 is 20, and r09
    // and r10 share 21.
    split('r', 9, on_post - on_post / 2, {3, 1});
    split('r', 11, on_post / 2, {3, 2, 1});
    split('r', 14, on_post * 3 / 4, {1, 2, 3, 2, 1});
  }

  const Sample& sample_;
  const Codes industries_ = codes_of("ld/b07");
  const Codes divisions_ = codes_of("ld/dmb052");
  std::map<std::string, Field, std::less<>> fields_;
  RecordBuffer unit_;
};

}  // namespace

Table write_sample_units(const Folder& folder, std::string_view name, const Schema& schema,
                         const Sample& sample) {
  const RecordEdit staff_averages = store_averages(schema, kStaffAverages);
  UnitMaker maker(schema, sample);
  TableWriter writer(folder, name, schema, Durability::kFlushed);
  for (std::size_t index = 0; index < sample.count; ++index) {
    RecordBuffer unit = maker.make(sample.first_number + index);
    // Works from the finished figures, so it has to follow make().
    staff_averages(unit);
    writer.add(unit);
  }
  return writer.commit();
}

}  // namespace vemo
