/*
 * Tests the gate that decides for each key whether the input method gets it or it goes plain to
 * the slot, and that filters what the input method hands back. Small helpers each make a step, a
 * call kept for later together with its arguments, and a table lists cases as sequences of steps
 * with the words each must answer. One loop runs every case on its own gate. Time is a number
 * passed in, so nothing waits for a real clock.
 */
#include "qt/input_method_gate.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace vemo {
namespace {

using Kind = TypedKey::Kind;
using testing::ElementsAreArray;

/// One event for the gate, and what it says to it.
using Step = std::function<std::string(InputMethodGate&)>;

// Key codes as a keyboard numbers them.
constexpr std::uint32_t kA = 38, kB = 56, kC = 54, kW = 25, kL = 46, kReturn = 36, kEscape = 9,
                        kControl = 37, kSpace = 65;

/// A key pressed at `time`, which is also the time on the clock, in a slot that takes words.
Step press(std::uint32_t code, KeyTime time, Kind kind = Kind::kCharacter, bool waiting = false) {
  // The step runs long after press has returned, so it copies its arguments. With waiting set, a
  // character goes plain and so does Esc, even while a word is shown, but a modifier or a
  // combination still goes to the input method.
  return [=](InputMethodGate& gate) {
    const TypedKey key{.code = code, .time = time, .kind = kind, .press = true};
    return gate.typed(key, true, waiting, time) ? "input method" : "plain";
  };
}

Step release(std::uint32_t code, KeyTime time) {
  return [=](InputMethodGate& gate) {
    // The kind is left at its default, because a release follows its press and not its kind: A,
    // released at 160, goes to the input method as its press did, although Return was typed plain
    // in between.
    const TypedKey key{.code = code, .time = time, .press = false};
    return gate.typed(key, true, false, time) ? "input method" : "plain";
  };
}

/// An Esc that the desk sends itself, pressed or released.
Step desk_escape(KeyTime time, bool press, bool takes_words = true) {
  // The gate is told that keys are waiting, which makes the clerk's own Esc a plain key; one
  // marked from_desk goes to the input method all the same. In a slot without words it goes plain
  // and is dropped when it arrives.
  return [=](InputMethodGate& gate) {
    const TypedKey key{
        .code = kEscape, .time = time, .kind = Kind::kEscape, .press = press, .from_desk = true};
    return gate.typed(key, takes_words, true, time) ? "input method" : "plain";
  };
}

Step released(std::uint32_t code, KeyTime time) {
  return [=](InputMethodGate& gate) {
    // No value means that the key must not reach a slot. The release of the desk's Esc has to be
    // dropped just as its press is.
    const std::optional<KeyTime> typed_at = gate.arrived(code, time, false);
    return typed_at ? "typed at " + std::to_string(*typed_at) : "dropped";
  };
}

Step in_slot_without_words(std::uint32_t code, KeyTime time) {
  return [=](InputMethodGate& gate) {
    // The second argument is false for such a slot, and then even a first character with nothing
    // ahead of it goes plain.
    return gate.typed({.code = code, .time = time}, false, false, time) ? "input method" : "plain";
  };
}

/// The key reaches the windows carrying `time`.
Step arrives(std::uint32_t code, KeyTime time) {
  return [=](InputMethodGate& gate) {
    // The time passed in is what the event carries; the time that comes back is what counts. A key
    // handed back by the input method may carry 0 or a time of its own: C, pressed at 160 and
    // arriving with 900, is still typed at 160.
    const std::optional<KeyTime> typed_at = gate.arrived(code, time, true);
    return typed_at ? "typed at " + std::to_string(*typed_at) : "dropped";
  };
}

std::string utf8(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
  return bytes;
}

/// The input method sends text; what of it reaches the slot, as "commit|preedit".
Step sends(std::u16string commit, std::u16string preedit, std::int64_t now = 0) {
  return [=](InputMethodGate& gate) {
    // No value means that the text is dropped, which differs from an empty text let through: that
    // shows as a lone bar. An empty text does not answer an owed key while no word is shown, but
    // it does when it clears a word.
    const std::optional<InputMethodText> text = gate.sent({commit, preedit}, now);
    return text ? utf8(text->commit) + "|" + utf8(text->preedit) : "dropped";
  };
}

Step owes_at(std::int64_t now) {
  return [=](InputMethodGate& gate) {
    // The stuck call takes no time, so owes_answers has to be asked first, as the call that learns
    // how late it is. A key pressed at 100 is still owed an answer at 2600, so the patience is
    // longer than two and a half seconds.
    const bool owes = gate.owes_answers(now);
    return std::string(owes ? "owes" : "answered") + (gate.stuck() ? ", stuck" : "");
  };
}

// The request is given once: asked again right after, the gate has nothing more to forget.
Step told_to_forget() {
  return [](InputMethodGate& gate) { return gate.must_forget_late_word() ? "forget" : "nothing"; };
}

Step leaves_keeping(std::u16string kept) {
  return [=](InputMethodGate& gate) {
    // What was kept is cut from the front of a word that goes on: after u, the entry u12 gives 12.
    // Blanks do not count, so shang hai also swallows a committed shanghai. A preedit that merely
    // repeats the kept letter, as s after s, is taken for a new word.
    gate.left_slot(kept);
    return "left";
  };
}

struct Case {
  const char* name;
  // Each step stands with the exact words it must give. Their order matters, since a step works on
  // the state that the earlier ones left.
  std::vector<std::pair<Step, std::string>> steps;
};

// Sixteen before a 32-bit time wraps to 0, so a key at 20 comes 36 later although its number is
// far smaller.
const KeyTime kBeforeWrap = 0xFFFFFFF0;

// In the first case A at 100 goes to the input method, and an answer is owed. Return at 150 leaves
// the slot and goes plain, so B at 200 must go plain too, or it could overtake Return. Once both
// have arrived and the preedit has answered A, the key C goes to the input method again.
const Case kCases[] = {
    {"keys typed ahead come in plain and in order behind a key that the input method took",
     {{press(kA, 100), "input method"},
      {press(kReturn, 150, Kind::kLeaving), "plain"},
      {press(kB, 200), "plain"},
      {owes_at(210), "owes"},
      {arrives(kReturn, 150), "typed at 150"},
      {arrives(kB, 200), "typed at 200"},
      {sends(u"", u"a"), "|a"},
      {owes_at(220), "answered"},
      {press(kC, 300), "input method"}}},
    {"a key handed back without its time, or with one of the input method's own, takes the time "
     "it was typed at",
     {{press(kA, 100), "input method"},
      {press(kB, 150), "input method"},
      {press(kC, 160), "input method"},
      {arrives(kA, 0), "typed at 100"},
      {owes_at(160), "owes"},
      {arrives(kB, 0), "typed at 150"},
      {arrives(kC, 900), "typed at 160"},
      {owes_at(170), "answered"}}},
    {"switching the input method off and on keeps in step, and owes no answer",
     {{press(kReturn, 100, Kind::kLeaving), "plain"},
      {press(kControl, 110, Kind::kModifier, true), "input method"},
      {press(kSpace, 120, Kind::kCombination, true), "input method"},
      {arrives(kReturn, 100), "typed at 100"},
      {owes_at(130), "answered"},
      {arrives(kControl, 0), "typed at 110"},
      {press(kA, 200), "input method"},
      {owes_at(210), "owes"},
      {arrives(kA, 0), "typed at 200"},
      {owes_at(220), "answered"}}},
    {"a release goes where its press went",
     {{press(kA, 100), "input method"},
      {press(kReturn, 150, Kind::kLeaving), "plain"},
      {release(kA, 160), "input method"},
      {release(kReturn, 170), "plain"}}},
    {"a slot without words takes plain keys", {{in_slot_without_words(kA, 100), "plain"}}},
    {"a fresh input method that answers after two and a half seconds is waited for",
     {{press(kA, 100), "input method"},
      {owes_at(2600), "owes"},
      {sends(u"a", u""), "a|"},
      {owes_at(2610), "answered"}}},
    {"a stuck input method is given up; keys come in plain until it answers, which is dropped",
     {{press(kW, 100), "input method"},
      {owes_at(100 + InputMethodGate::kAnswerMilliseconds), "answered, stuck"},
      {press(kL, 5000), "plain"},
      {arrives(kL, 5000), "typed at 5000"},
      {sends(u"", u"", 5010), "dropped"},
      {sends(u"", u"w", 5020), "dropped"},
      {press(kB, 5100), "plain"},
      {arrives(kB, 5100), "typed at 5100"},
      {sends(u"", u"wa", 5110), "dropped"},
      {sends(u"wa", u"", 5120), "dropped"},
      {press(kA, 6000), "input method"},
      {sends(u"", u"a"), "|a"}}},
    {"a key that a stuck input method hands back late is dropped",
     {{press(kW, 100), "input method"},
      {owes_at(100 + InputMethodGate::kAnswerMilliseconds), "answered, stuck"},
      {sends(u"", u"x", 5000), "dropped"},
      {arrives(kW, 0), "dropped"},
      {sends(u"", u""), "dropped"},
      {press(kA, 6000), "input method"},
      {arrives(kA, 0), "typed at 6000"}}},
    {"a given-up input method that answers again gets keys again, and a key that it hands back "
     "then is its answer to that key, while one of the late word is dropped alone",
     {{press(kA, 100), "input method"},
      {owes_at(100 + InputMethodGate::kAnswerMilliseconds), "answered, stuck"},
      {press(kControl, 4200, Kind::kModifier), "input method"},
      {press(kB, 4300), "plain"},
      {arrives(kB, 4300), "typed at 4300"},
      {sends(u"", u"a", 10000), "dropped"},
      {told_to_forget(), "forget"},
      {told_to_forget(), "nothing"},
      {sends(u"", u"", 10010), "dropped"},
      {press(kA, 10100), "input method"},
      {arrives(kA, 10100), "typed at 10100"},
      {arrives(kA, 100), "dropped"},
      {owes_at(10100 + InputMethodGate::kAnswerMilliseconds), "answered"},
      {press(kC, 14200), "input method"},
      {sends(u"", u"c", 14210), "|c"}}},
    {"the patience belongs to one word: a late word that the input method never ends is over "
     "after a while",
     {{press(kW, 100), "input method"},
      {owes_at(100 + InputMethodGate::kAnswerMilliseconds), "answered, stuck"},
      {sends(u"", u"w", 5000), "dropped"},
      {press(kB, 5100), "plain"},
      {arrives(kB, 5100), "typed at 5100"},
      {press(kC, 5000 + InputMethodGate::kAnswerMilliseconds), "input method"},
      {sends(u"", u"c", 9010), "|c"}}},
    {"an empty text while a key is owed is no answer to it, but clearing a word is",
     {{press(kA, 100), "input method"},
      {sends(u"", u""), "|"},
      {owes_at(200), "owes"},
      {sends(u"", u"a"), "|a"},
      {owes_at(210), "answered"},
      {press(kB, 300), "input method"},
      {sends(u"", u""), "|"},
      {owes_at(310), "answered"}}},
    {"Esc goes to the input method while it shows a word, and leaves otherwise",
     {{press(kEscape, 100, Kind::kEscape), "plain"},
      {arrives(kEscape, 100), "typed at 100"},
      {press(kA, 200), "input method"},
      {press(kEscape, 210, Kind::kEscape), "input method"},
      {sends(u"", u"a"), "|a"},
      {sends(u"", u""), "|"},
      {press(kEscape, 300, Kind::kEscape), "plain"},
      {arrives(kEscape, 300), "typed at 300"},
      {press(kA, 400), "input method"},
      {sends(u"", u"a"), "|a"},
      {press(kEscape, 500, Kind::kEscape, true), "plain"}}},
    {"what the slot left kept does not come again in the next, also without blanks",
     {{leaves_keeping(u"shang hai"), "left"},
      {sends(u"shanghai", u""), "|"},
      {sends(u"shanghai", u""), "shanghai|"}}},
    {"the Unicode entry that goes on in the next slot leaves out what the last one kept",
     {{leaves_keeping(u"u"), "left"},
      {sends(u"", u"u1"), "|1"},
      {sends(u"", u"u12"), "|12"},
      {sends(u"u12", u""), "12|"},
      {sends(u"", u"u"), "|u"}}},
    {"the desk's own Esc, which ends an entry that the input method goes on with, goes to it "
     "while keys wait, and what comes back of it is dropped, but not the clerk's Esc",
     {{leaves_keeping(u"u"), "left"},
      {press(kB, 100, Kind::kCharacter, true), "plain"},
      {desk_escape(100, true), "input method"},
      {desk_escape(100, false), "input method"},
      {arrives(kB, 100), "typed at 100"},
      {sends(u"", u""), "|"},
      {arrives(kEscape, 100), "dropped"},
      {released(kEscape, 100), "dropped"},
      {press(kEscape, 300, Kind::kEscape), "plain"},
      {arrives(kEscape, 300), "typed at 300"}}},
    {"the clerk's Esc soon after one that the desk sent and the input method kept is the clerk's",
     {{desk_escape(100, true), "input method"},
      {desk_escape(100, false), "input method"},
      {press(kA, 200), "input method"},
      {press(kEscape, 300, Kind::kEscape), "input method"},
      {arrives(kA, 200), "typed at 200"},
      {arrives(kEscape, 300), "typed at 300"}}},
    {"the desk's own Esc in a slot without words reaches no slot",
     {{desk_escape(100, true, false), "plain"},
      {desk_escape(100, false, false), "plain"},
      {arrives(kEscape, 100), "dropped"},
      {released(kEscape, 100), "dropped"},
      {in_slot_without_words(kA, 200), "plain"},
      {arrives(kA, 200), "typed at 200"}}},
    {"a new word that begins as the kept one did is the clerk's",
     {{leaves_keeping(u"s"), "left"}, {sends(u"", u"s"), "|s"}, {sends(u"", u"sh"), "|sh"}}},
    {"keys across the wrap of the window system's time keep their order and open the gate",
     {{press(kReturn, kBeforeWrap, Kind::kLeaving), "plain"},
      {press(kB, 20), "plain"},
      {arrives(kReturn, kBeforeWrap), "typed at " + std::to_string(kBeforeWrap)},
      {arrives(kB, 20), "typed at 20"},
      {press(kC, 40), "input method"}}},
    {"a kept key that never arrives is lost once a later one arrives",
     {{press(kReturn, kBeforeWrap, Kind::kLeaving), "plain"},
      {press(kB, 20), "plain"},
      {arrives(kB, 20), "typed at 20"},
      {press(kC, 40), "input method"}}},
};

TEST(InputMethodGate, TellsEachCaseAsItIsTyped) {
  for (const Case& each : kCases) {
    // A new gate for each case, so that none inherits owed answers or a late word from the case
    // before.
    InputMethodGate gate;
    std::vector<std::string> said;
    std::vector<std::string> wanted;
    for (const auto& [step, expected] : each.steps) {
      said.push_back(step(gate));
      wanted.push_back(expected);
    }
    // The sequences are compared once the case has run, so a failure shows the answers of all its
    // steps and not just the first that differs.
    EXPECT_THAT(said, ElementsAreArray(wanted)) << each.name;
  }
}

TEST(InputMethodGate, ComparesTimesAcrossTheWrap) {
  // Counted forward across the wrap, 5 lies 21 after kBeforeWrap, so the larger number is the
  // earlier time. Equal times are not earlier than each other.
  EXPECT_TRUE(earlier(kBeforeWrap, 5));
  EXPECT_FALSE(earlier(5, kBeforeWrap));
  EXPECT_TRUE(earlier(5, 6));
  EXPECT_FALSE(earlier(6, 6));
}

}  // namespace
}  // namespace vemo
