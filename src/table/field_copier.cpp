#include "table/field_copier.h"

#include <fmt/core.h>

#include <optional>

#include "table/error.h"

namespace vemo {
namespace {

/// Blanks and then digits: a whole number just as it would be written anew.
bool is_plain_whole_number(std::string_view stored) {
  return short_whole_number(stored) >= 0 && stored.back() != ' ';
}

bool is_same_text_field(const Field& a, const Field& b) {
  return a.type == 'C' && b.type == 'C' && a.width == b.width;
}

void copy_number(Record source, const Field& from, RecordBuffer& target, const Field& to) {
  if (to.numeric()) {
    if (!from.binary() && from.width == to.width && to.decimals == 0 &&
        is_plain_whole_number(source.stored(from))) {
      target.set_stored(to, source.stored(from));
    } else {
      target.set(to, source.number(from));
    }
    return;
  }
  // A code that its producer held as a number: 110.00 is "110", and no value is no code.
  // A binary number always has a value.
  const Number number = source.number(from);
  if (!from.binary() && source.text(from).blank()) {
    target.clear(to);
  } else if (number == number.rounded() && to.type == 'C') {
    target.set(to, number);
  } else if (from.binary()) {
    target.set(to, to_gbk(number.str(from.decimals)));
  } else {
    target.set(to, source.text(from).trimmed());
  }
}

void copy_value(Record source, const Field& from, RecordBuffer& target, const Field& to) {
  if (from.numeric()) {
    copy_number(source, from, target, to);
  } else if (from.type == 'L' && to.numeric()) {
    const Gbk flag = upper_case(source.text(from));
    target.set(to, flag.view() == "T" || flag.view() == "Y" ? 1 : 0);
  } else if (is_same_text_field(from, to) && source.stored(from).back() != '\0') {
    target.set_stored(to, source.stored(from));
  } else {
    target.set(to, source.text(from));
  }
}

}  // namespace

FieldCopier::FieldCopier(const Schema& from, const Schema& to) {
  for (const Field& target : to.fields()) {
    if (const std::optional<Field> source = from.find(target.name)) {
      pairs_.push_back({*source, target});
    }
  }
}

FieldCopier::FieldCopier(const Fields& from, const Fields& to) {
  for (std::size_t i = 0; i < from.size(); ++i) pairs_.push_back({from[i], to.at(i)});
}

void FieldCopier::copy(Record from, RecordBuffer& to) const {
  for (const Pair& pair : pairs_) {
    try {
      copy_value(from, pair.from, to, pair.to);
    } catch (const Error& error) {
      const bool names_source = std::string_view(error.what()).starts_with(pair.from.file);
      if (from.position() == 0 || names_source) throw;
      throw error.at(fmt::format("{}第{}条记录", pair.from.file, from.position()));
    }
  }
}

}  // namespace vemo
