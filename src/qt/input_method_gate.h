#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vemo {

/// The window system's time of a key: milliseconds on 32 bits, which wrap after 49.7 days.
using KeyTime = std::uint32_t;

/// Whether `first` came before `second`, also across the wrap: two keys are never 24 days apart.
constexpr bool earlier(KeyTime first, KeyTime second) {
  return static_cast<std::int32_t>(first - second) < 0;
}

/// A key as the window system hands it over, before an input method could see it.
struct TypedKey {
  enum class Kind {
    kCharacter,
    /// Enter, Tab, the arrows up and down and PageDown.
    kLeaving,
    kEscape,
    /// Shift, Control and the like, alone: one of them switches the input method on and off.
    kModifier,
    /// A key held with Control, Alt or the logo key: such a key switches the input method too.
    kCombination,
  };
  /// The key on the keyboard, as the window system numbers it.
  std::uint32_t code = 0;
  KeyTime time = 0;
  Kind kind = Kind::kCharacter;
  bool press = true;
  /// An Esc that the desk sent itself, to end what the input method went on showing after it was
  /// told to forget it: no key of the clerk's.
  bool from_desk = false;
};

/// What the input method sends to the slot that has the keyboard.
struct InputMethodText {
  std::u16string commit;
  std::u16string preedit;
};

/// Under X11 an input method takes a key as the window system hands it over, before the key can
/// join the desk's queue, and answers it later: with text for the slot that has the keyboard then,
/// or by handing the key back. The gate decides for each key whether the input method may take
/// it, and is told what reaches the windows, so that keys and text reach the slots in the order
/// they were typed:
///
/// - A key that leaves a slot, and every key typed while presses of others wait, comes in as a
///   plain key.
/// - Modifiers and keys held with Control or Alt always go to the input method when the slot
///   takes one, also while it is given up, so that its switching on and off stays in step with
///   the keys.
/// - Esc goes to the input method while it shows a word, which Esc closes; otherwise it leaves.
/// - A key that the input method hands back takes the time at which it was typed, whatever time
///   it now carries.
/// - An empty text where nothing was shown answers no key.
/// - An input method that has not answered a key for `kAnswerMilliseconds` is given up for that
///   word: keys come in as plain keys until it answers again. That late answer is dropped, with
///   the rest of its word, which the input method is told to forget; a key of that word that it
///   hands back is dropped alone. From then on it gets keys again.
/// - What a slot kept of the input method when it was left is taken out of what the input method
///   sends next, so that it never lands in the next slot too.
/// - An Esc that the desk sends goes to the input method whatever waits, and is dropped if it
///   comes back, known by its time: it ends what the input method would go on showing, and
///   nothing else.
///
/// It is fed with events and knows neither windows nor a clock: each call says when it is made.
class InputMethodGate {
 public:
  /// How long an input method may take to answer a key. On a busy machine fcitx5 has been seen
  /// to take more than half a second to hand back a digit; one that takes this long is stuck.
  static constexpr std::int64_t kAnswerMilliseconds = 4000;

  /// Whether the input method may take `key`, handed over at `now`. `takes_words` tells whether
  /// the slot with the keyboard takes an input method, and `keys_waiting` whether key presses
  /// wait in the desk's queue.
  bool typed(const TypedKey& key, bool takes_words, bool keys_waiting, std::int64_t now);

  /// A key with `code` and `time` has reached the windows: one that was kept from the input
  /// method, or one that it hands back. Returns when it was typed, by which it joins the queue;
  /// nothing for a late answer of a stuck input method, which is dropped.
  std::optional<KeyTime> arrived(std::uint32_t code, KeyTime time, bool press);

  /// The input method sends `text` at `now`. Returns what of it goes to the slot, or nothing.
  std::optional<InputMethodText> sent(InputMethodText text, std::int64_t now);

  /// Whether the input method goes on with a word that it answered too late, which it must be
  /// told to forget. Says so once for each such word.
  bool must_forget_late_word();

  /// Whether the input method has yet to answer keys that it took. One that does not answer in
  /// time is taken to be stuck from then on.
  bool owes_answers(std::int64_t now);

  /// Whether the input method shows a word that it has not handed over.
  bool shows_word() const { return !shown_.empty(); }

  /// The slot that had the keyboard was left and kept `kept`, which the input method showed.
  void left_slot(std::u16string kept);

  bool stuck() const { return stuck_; }

 private:
  struct Given {
    std::uint32_t code;
    KeyTime time;
    std::int64_t when;
    bool press;
    /// Whether the input method answers it with text or by handing it back. A modifier or a key
    /// held with Control may be taken without a word.
    bool owes;
  };
  struct Kept {
    std::uint32_t code;
    KeyTime time;
    bool press;
  };
  struct Sent {
    std::uint32_t code;
    KeyTime time;
    bool press;
    std::int64_t when;
  };

  bool routes_to_input_method(const TypedKey& key, bool takes_words, bool keys_waiting) const;
  void answer_oldest();

  /// Of no more than a few runs of keys, so that one that was never answered is forgotten.
  static constexpr std::size_t kMostAbandoned = 64;

  std::deque<Given> given_;
  /// What a stuck input method took.
  std::deque<Given> abandoned_;
  std::deque<Kept> kept_;
  /// The desk's own keys, which are dropped when they reach the windows.
  std::deque<Sent> from_desk_;
  /// The keys whose press went to the input method, so that their release goes there too.
  std::vector<std::uint32_t> held_by_input_method_;
  std::u16string shown_;
  /// What the slot left last kept of the input method, until the input method moves on.
  std::u16string left_behind_;
  KeyTime last_time_ = 0;
  bool stuck_ = false;
  /// Whether the input method, no longer stuck, goes on with the word that it answered late.
  bool late_ = false;
  std::int64_t late_since_ = 0;
  /// Whether it has yet to be told to forget that word.
  bool late_word_to_forget_ = false;
};

}  // namespace vemo
