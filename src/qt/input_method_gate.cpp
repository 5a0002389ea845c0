#include "qt/input_method_gate.h"

#include <algorithm>
#include <utility>

namespace vemo {
namespace {

/// If `text` goes on from `before`, the blanks between syllables aside, what follows; an input
/// method shows syllables apart and hands them over without the blanks.
std::optional<std::u16string> after(const std::u16string& text, const std::u16string& before) {
  std::size_t in_text = 0;
  std::size_t in_before = 0;
  while (true) {
    while (in_before < before.size() && before[in_before] == u' ') ++in_before;
    while (in_text < text.size() && text[in_text] == u' ') ++in_text;
    if (in_before == before.size()) return text.substr(in_text);
    if (in_text == text.size()) return std::u16string();
    if (text[in_text] != before[in_before]) return std::nullopt;
    ++in_text;
    ++in_before;
  }
}

/// Whether a key handed back at `time` may stand for one typed at another: an input method may
/// hand keys back without their time or with a time of its own.
enum class Times { kMustMatch, kMayDiffer };

/// The entry in `keys` that a key handed back with `code` and `time` stands for: the one typed at
/// that time, or else, where `times` allows or the time is lost, the oldest with that code.
template <typename Key>
auto handed_back(std::deque<Key>& keys, std::uint32_t code, KeyTime time, bool press, Times times) {
  const auto exact = std::ranges::find_if(keys, [&](const Key& key) {
    return key.code == code && key.press == press && key.time == time;
  });
  if (exact != keys.end() || (time != 0 && times == Times::kMustMatch)) return exact;
  return std::ranges::find_if(
      keys, [&](const Key& key) { return key.code == code && key.press == press; });
}

}  // namespace

bool InputMethodGate::routes_to_input_method(const TypedKey& key, bool takes_words,
                                             bool keys_waiting) const {
  using Kind = TypedKey::Kind;
  if (!takes_words) return false;
  // Switching the input method on and off never waits, whatever its state.
  if (key.kind == Kind::kModifier || key.kind == Kind::kCombination) return true;
  if (stuck_ || late_) return false;
  const bool waiting = keys_waiting || !kept_.empty();
  switch (key.kind) {
    case Kind::kLeaving:
      return false;
    case Kind::kEscape: {
      // The input method closes its word, or hands Esc back, which then leaves the slot.
      const bool composing = shows_word() || std::ranges::any_of(given_, &Given::owes);
      return composing && !waiting;
    }
    default:
      return !waiting;
  }
}

bool InputMethodGate::typed(const TypedKey& key, bool takes_words, bool keys_waiting,
                            std::int64_t now) {
  // The patience belongs to one word: one that the input method never ends is over after a while.
  if (late_ && now - late_since_ >= kAnswerMilliseconds) late_ = false;
  // Keys that it took without a word and never handed back are forgotten after a while.
  std::erase_if(given_, [&](const Given& given) {
    return !given.owes && now - given.when >= kAnswerMilliseconds;
  });
  std::erase_if(from_desk_,
                [&](const Sent& sent) { return now - sent.when >= kAnswerMilliseconds; });
  if (key.from_desk) {
    from_desk_.push_back({.code = key.code, .time = key.time, .press = key.press, .when = now});
    return takes_words && !stuck_ && !late_;
  }
  last_time_ = key.time;
  bool to_input_method = false;
  if (key.press) {
    to_input_method = routes_to_input_method(key, takes_words, keys_waiting);
    if (to_input_method) held_by_input_method_.push_back(key.code);
  } else {
    const auto held = std::ranges::find(held_by_input_method_, key.code);
    to_input_method = held != held_by_input_method_.end();
    if (to_input_method) held_by_input_method_.erase(held);
  }
  if (!to_input_method) {
    kept_.push_back({.code = key.code, .time = key.time, .press = key.press});
    return false;
  }
  const bool owes =
      key.press && (key.kind == TypedKey::Kind::kCharacter || key.kind == TypedKey::Kind::kEscape);
  given_.push_back(
      {.code = key.code, .time = key.time, .when = now, .press = key.press, .owes = owes});
  return true;
}

std::optional<KeyTime> InputMethodGate::arrived(std::uint32_t code, KeyTime time, bool press) {
  const auto kept = std::ranges::find_if(kept_, [&](const Kept& key) {
    return key.code == code && key.time == time && key.press == press;
  });
  if (kept != kept_.end()) {
    // The window system hands keys over in their order: those kept before it are lost.
    kept_.erase(kept_.begin(), kept + 1);
    return time;
  }
  // The desk's own Esc, which the input method did not need; the clerk's Esc has a time of its
  // own.
  const auto own = handed_back(from_desk_, code, time, press, Times::kMustMatch);
  if (own != from_desk_.end()) {
    from_desk_.erase(own);
    return std::nullopt;
  }
  // Otherwise the input method hands back a key that it took, with whatever time it gives it: one
  // of the word that it answers now, or one of a word that it was given up for, which is late.
  for (const Times times : {Times::kMustMatch, Times::kMayDiffer}) {
    const auto given = handed_back(given_, code, time, press, times);
    if (given != given_.end()) {
      const KeyTime typed_at = given->time;
      given_.erase(given);
      stuck_ = false;
      return typed_at;
    }
    const auto abandoned = handed_back(abandoned_, code, time, press, times);
    if (abandoned != abandoned_.end()) {
      abandoned_.erase(abandoned);
      stuck_ = false;
      return std::nullopt;
    }
  }
  return time == 0 ? last_time_ : time;
}

std::optional<InputMethodText> InputMethodGate::sent(InputMethodText text, std::int64_t now) {
  // Qt's own part of the input method may clear what it showed when nothing was shown, which is
  // no answer; clearing a word is one.
  const bool says_nothing = text.commit.empty() && text.preedit.empty() && shown_.empty();
  if (late_ && now - late_since_ >= kAnswerMilliseconds) late_ = false;
  if (stuck_ || late_) {
    // A late answer, and what follows of the word that it begins, until the word is over.
    if (!says_nothing) stuck_ = false;
    const bool goes_on = !stuck_ && !text.preedit.empty();
    if (goes_on && !late_) {
      late_since_ = now;
      late_word_to_forget_ = true;
    }
    late_ = goes_on;
    return std::nullopt;
  }
  if (!says_nothing) answer_oldest();
  if (!left_behind_.empty()) {
    // What the slot left last kept, which the input method may hand over again or go on from.
    const std::u16string& sent = text.commit.empty() ? text.preedit : text.commit;
    const std::optional<std::u16string> rest = after(sent, left_behind_);
    const bool goes_on = rest && (!text.commit.empty() || !rest->empty());
    if (!goes_on) {
      left_behind_.clear();
    } else if (text.commit.empty()) {
      text.preedit = *rest;
    } else {
      text.commit = *rest;
      left_behind_.clear();
    }
  }
  shown_ = text.preedit;
  return text;
}

bool InputMethodGate::must_forget_late_word() { return std::exchange(late_word_to_forget_, false); }

void InputMethodGate::answer_oldest() {
  const auto oldest = std::ranges::find_if(given_, &Given::owes);
  if (oldest == given_.end()) return;
  given_.erase(oldest);
  // It answers in order: what it was given before this key it has answered, or never will.
  abandoned_.clear();
}

bool InputMethodGate::owes_answers(std::int64_t now) {
  const auto oldest = std::ranges::find_if(given_, &Given::owes);
  if (oldest == given_.end()) return false;
  if (now - oldest->when < kAnswerMilliseconds) return true;
  stuck_ = true;
  // Those it took and may still hand back, when they no longer belong where the keyboard is.
  abandoned_.insert(abandoned_.end(), given_.begin(), given_.end());
  while (abandoned_.size() > kMostAbandoned) abandoned_.pop_front();
  given_.clear();
  held_by_input_method_.clear();
  shown_.clear();
  return false;
}

void InputMethodGate::left_slot(std::u16string kept) {
  left_behind_ = std::move(kept);
  shown_.clear();
}

}  // namespace vemo
