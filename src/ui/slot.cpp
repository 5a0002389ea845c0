#include "ui/slot.h"

#include <algorithm>
#include <optional>

#include "files/utf8.h"
#include "table/gbk.h"
#include "table/number.h"

namespace vemo {
namespace {

bool all_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool admits_number(const Slot& slot, std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
  const int whole_width = slot.width - (slot.decimals > 0 ? slot.decimals + 1 : 0);
  return all_digits(whole.substr(whole.starts_with('-') ? 1 : 0)) && all_digits(fraction) &&
         columns_of(whole) <= whole_width && columns_of(fraction) <= slot.decimals &&
         (slot.decimals > 0 || point == text.size());
}

}  // namespace

bool Slot::admits(std::string_view text) const {
  const std::optional<Gbk> bytes = try_to_gbk(text);
  if (!bytes || bytes->view().size() > static_cast<std::size_t>(width)) return false;
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < ' '; })) return false;
  if (!choices.empty()) return text.find_first_not_of(choices) == std::string_view::npos;
  // What the keys type, without an input method, is ASCII.
  if (!takes_words() &&
      std::any_of(text.begin(), text.end(), [](unsigned char c) { return c > '~'; })) {
    return false;
  }
  switch (mask) {
    case Mask::kDigitThenUpperCase:
      return all_digits(text.substr(0, 1));
    case Mask::kDigits:
      return all_digits(text);
    case Mask::kNumber:
      return admits_number(*this, text);
    default:
      return true;
  }
}

bool Slot::filled_by(std::string_view text) const {
  return !needs_enter && columns_of(text) >= width;
}

std::string Slot::value_of(std::string_view text) const {
  if (mask == Mask::kNumber) return Number::parse(text).value_or(0).str(decimals);
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

}  // namespace vemo
