/*
 * Decides on each edit whether a slot may show the new text, and turns the text that is left into
 * a value and into GBK bytes. inserted_between() finds the inserted part that admits() judges more
 * strictly than the rest. admits() measures the length through bytes_of(), so a text fits by the
 * bytes it would be stored in. `value` and `stored`, set together by show_stored(), must stay a
 * pair, because bytes_of() matches a text against the stored characters to let them keep their
 * bytes.
 */
#include "ui/slot.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/utf8.h"
#include "table/number.h"

namespace vemo {
namespace {

bool all_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The point and the decimals take their columns from the width even when none are typed: with
// width 8 and 2 decimals the whole part has 8 - 3 = 5 columns, sign included, so -1234.5 passes
// and 123456 does not. An empty text and a lone "-" pass, since all_digits() accepts an empty
// part. A second point fails as a non-digit of the fraction.
bool admits_number(const Slot& slot, std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
  const int whole_width = slot.width - (slot.decimals > 0 ? slot.decimals + 1 : 0);
  return all_digits(whole.substr(whole.starts_with('-') ? 1 : 0)) && all_digits(fraction) &&
         columns_of(whole) <= whole_width && columns_of(fraction) <= slot.decimals &&
         (slot.decimals > 0 || point == text.size());
}

/// A character of a stored text: as it is shown, and its bytes.
struct StoredCharacter {
  std::string shown;
  std::string_view bytes;
};

// The `bytes` of the result point into the stored text, which must outlive it.
std::vector<StoredCharacter> stored_characters(GbkView stored) {
  const std::string_view bytes = stored.bytes();
  std::vector<StoredCharacter> characters;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view character = bytes.substr(at, gbk_character_size(bytes, at));
    characters.push_back({GbkView::of_bytes(character).utf8(), character});
    at += character.size();
  }
  return characters;
}

}  // namespace

bool Slot::admits(std::string_view text, std::string_view inserted, Entry entry) const {
  const std::optional<Gbk> bytes = bytes_of(text);
  if (!bytes || bytes->view().size() > static_cast<std::size_t>(width)) return false;
  if (std::any_of(inserted.begin(), inserted.end(), [](unsigned char c) { return c < ' '; })) {
    return false;
  }
  // Choices settle the matter alone; the mask is not consulted after them.
  if (!choices.empty()) return text.find_first_not_of(choices) == std::string_view::npos;
  // What the keys type, without an input method, is ASCII.
  const bool as_it_stands = entry == Entry::kPasted && takes_paste_as_it_stands;
  if (!takes_words() && !as_it_stands &&
      std::any_of(inserted.begin(), inserted.end(), [](unsigned char c) { return c > '~'; })) {
    return false;
  }
  // A stored value that the mask would refuse can still be shortened.
  if (inserted.empty() && value.starts_with(text)) return true;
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

void Slot::show_stored(GbkView bytes) {
  value = bytes.utf8();
  // Only what shows as U+FFFD does not convert back to its bytes.
  stored = value.find("\uFFFD") != std::string::npos ? Gbk(bytes) : Gbk();
}

std::optional<std::string> Slot::value_of(std::string_view text) const {
  // For blanks alone, npos + 1 wraps to 0 and the value is empty.
  if (mask != Mask::kNumber) return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
  if (const std::optional<Number> number = Number::parse(text)) return number->str(decimals);
  // A number begun and not finished, as "-", or none at all.
  if (admits_number(*this, text)) return Number().str(decimals);
  return std::nullopt;
}

std::optional<Gbk> Slot::bytes_of(std::string_view text) const {
  if (stored.view().size() == 0) return try_to_gbk(text);
  if (text == value) return stored;
  // The stored characters that the text keeps are its longest common subsequence with them.
  const std::vector<StoredCharacter> old = stored_characters(stored.view());
  const std::vector<std::string_view> now = characters_of(text);
  // The extra column and row stay 0 and stand for a side that is used up, so the recurrence needs
  // no bounds test.
  const std::size_t columns = now.size() + 1;
  // common[i * columns + j]: how many of old[i...] and now[j...] can be kept in one another.
  std::vector<std::size_t> common((old.size() + 1) * columns, 0);
  for (std::size_t i = old.size(); i-- > 0;) {
    for (std::size_t j = now.size(); j-- > 0;) {
      common[i * columns + j] = old[i].shown == now[j] ? common[(i + 1) * columns + j + 1] + 1
                                                       : std::max(common[(i + 1) * columns + j],
                                                                  common[i * columns + j + 1]);
    }
  }
  Gbk bytes;
  // Walks the table from the front. For stored 9133\xFF0001 and text 91330001, U+FFFD meets the
  // first 0 of 0001: dropping it can still keep 4 characters, converting that 0 afresh only 3, so
  // the stray byte goes and the digits keep theirs.
  for (std::size_t i = 0, j = 0; j < now.size();) {
    if (i < old.size() && old[i].shown == now[j]) {
      bytes += GbkView::of_bytes(old[i++].bytes);
      ++j;
    } else if (i < old.size() && common[(i + 1) * columns + j] >= common[i * columns + j + 1]) {
      ++i;
    } else {
      const std::optional<Gbk> converted = try_to_gbk(now[j++]);
      if (!converted) return std::nullopt;
      bytes += *converted;
    }
  }
  return bytes;
}

std::string_view inserted_between(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old = characters_of(before);
  const std::vector<std::string_view> now = characters_of(after);
  std::size_t front = 0;
  while (front < old.size() && front < now.size() && old[front] == now[front]) ++front;
  // Must not reach into the common beginning: from "11" to "111" `front` is 2, so `back` stays 0
  // and the last 1 is the insertion.
  std::size_t back = 0;
  while (back < old.size() - front && back < now.size() - front &&
         old[old.size() - 1 - back] == now[now.size() - 1 - back]) {
    ++back;
  }
  const auto offset = [&](std::size_t index) {
    return index < now.size() ? static_cast<std::size_t>(now[index].data() - after.data())
                              : after.size();
  };
  const std::size_t begin = offset(front);
  return after.substr(begin, offset(now.size() - back) - begin);
}

}  // namespace vemo
