#include "table/gbk.h"

#include <random>

#include "files/utf8.h"
#include "support/office.h"

namespace vemo {
namespace {

TEST(Gbk, IsNeverCutSearchedOrRaisedInsideACharacter) {
  // The second bytes of these three characters are '@', '\' and 'a'.
  const Gbk text = Gbk::of_bytes("\x81\x40\x81\x5C\x81\x61z");
  EXPECT_EQ(text.view().left(3).size(), 2U);
  EXPECT_EQ(text.view().from(3).size(), 3U);
  EXPECT_FALSE(text.view().contains("@"));
  EXPECT_TRUE(text.view().contains("z"));
  EXPECT_EQ(upper_case(text).view().bytes(), "\x81\x40\x81\x5C\x81\x61Z");
}

TEST(Gbk, ComparesAsIfPaddedWithBlanks) {
  EXPECT_TRUE(GbkView("12  ") == "12");
  EXPECT_TRUE(GbkView(" 12") != "12");
  EXPECT_TRUE(GbkView("30001") > "30");
  EXPECT_TRUE(to_gbk("啊").view() > "z");
}

TEST(Gbk, ConvertsBothWaysAndSaysWhatItCannot) {
  EXPECT_EQ(to_gbk("统计1").view().bytes(),
            "\xCD\xB3\xBC\xC6"
            "1");
  EXPECT_FALSE(try_to_gbk("😀"));
  EXPECT_EQ(GbkView::of_bytes("\xCD\xB3\xFF"
                              "a\xBC")
                .utf8(),
            "统\uFFFDa\uFFFD");
}

TEST(Gbk, TakesWhatGbkWritersWriteAndNothingElse) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"plain ASCII", std::string_view::npos},
      {"\x80", std::string_view::npos},                  // the euro sign of code page 936
      {"\xB6\xAB\xBA\xFE\x80", std::string_view::npos},  // 东湖€
      {"\xAA\xA1\xAF\xFE\xF8\xA1\xFE\xFE\xA1\x40\xA7\xA0", std::string_view::npos},  // user-defined
      {"\x81\x40\x81\x5C\x81\x61\xFE\xFE\x81\x40\x81\x5C\x81\x61", std::string_view::npos},
      {"ab\xFF", 2},
      {"\xB6\xAB\xB6", 2},  // the first half of a character, as a cut text leaves it
      {"\xB6\x7F", 0},
      {"\xB6\x3F", 0},
      {"\xB6\xFF", 0},
      {"\xB6\xAB\xB6\xAB\xB6\xAB\xB6\xAB\xFF", 8},
  };
  for (const auto& [bytes, first_fault] : cases) {
    EXPECT_EQ(first_non_gbk_byte(bytes), first_fault) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(GbkView::of_bytes("\xB6\xAB\x80").utf8(), "东€");
  EXPECT_EQ(GbkView::of_bytes("\x80\xB6\xAB").left(2).bytes(), "\x80");
}

/// What GBK writers write, read a byte at a time.
std::size_t first_non_gbk_byte_slowly(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first <= 0x80) continue;
    if (first == 0xFF || at + 1 == bytes.size()) return at;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < 0x40 || second == 0x7F || second == 0xFF) return at;
    ++at;
  }
  return std::string_view::npos;
}

TEST(Gbk, FindsTheSameFaultAsAReadingByteByByte) {
  // Runs of ASCII and of characters, of every length and on every side of a word, with the bytes
  // at the edges of what a pair may hold.
  constexpr unsigned char kBytes[] = {' ',  'a',  '\0', 0x3F, 0x40, 0x7E, 0x7F, 0x80,
                                      0x81, 0xA1, 0xB6, 0xFE, 0xFF, 0xB6, 0xAB, 0xA1};
  std::mt19937 dice(23);
  for (int round = 0; round < 200'000; ++round) {
    std::string bytes(dice() % 24, ' ');
    const unsigned plain = dice() % 4;
    for (char& byte : bytes) {
      byte = static_cast<char>(dice() % 4 < plain ? 'a' : kBytes[dice() % std::size(kBytes)]);
    }
    ASSERT_EQ(first_non_gbk_byte(bytes), first_non_gbk_byte_slowly(bytes))
        << testing::PrintToString(bytes);
  }
}

TEST(Gbk, AFaultOfATextIsItsFirstNulOrByteThatBeginsNoCharacter) {
  const struct {
    std::string_view text;
    TextFault fault;
    std::size_t at;
    /// Where the first half of a character at the very end is no fault.
    TextFault with_cut_end;
  } cases[] = {
      {"\xB5\xA5\xCE\xBB", TextFault::kNone, 0, TextFault::kNone},
      {"\xB5\xA5\xCE\xBB\xB5", TextFault::kNotGbk, 4, TextFault::kNone},  // half of 单 at the end
      {"\xB5\xA5\xB5 \xCE\xBB", TextFault::kNotGbk, 2, TextFault::kNotGbk},
      {"ab\xFF", TextFault::kNotGbk, 2, TextFault::kNotGbk},    // FF begins no pair
      {"\xB6\xAB\x80", TextFault::kNone, 0, TextFault::kNone},  // the euro sign stands alone
      {{"a\0b", 3}, TextFault::kNul, 1, TextFault::kNul},
      {{"\xB5\0", 2}, TextFault::kNotGbk, 0, TextFault::kNotGbk},  // the first fault counts
      {"", TextFault::kNone, 0, TextFault::kNone},
  };
  for (const auto& each : cases) {
    const TextFaultAt fault = first_gbk_fault(each.text, false);
    EXPECT_EQ(fault.fault, each.fault) << testing::PrintToString(each.text);
    if (fault.fault != TextFault::kNone) {
      EXPECT_EQ(fault.at, each.at);
    }
    EXPECT_EQ(first_gbk_fault(each.text, true).fault, each.with_cut_end);
  }
  EXPECT_EQ(fault_description(first_gbk_fault("\xB5\xA5\xB5 ", false), "\xB5\xA5\xB5 "),
            "不是GBK编码的文本：第3个字节B5不成字");
}

/// Every character of GB2312 in GBK, which is what offices mostly write.
std::vector<std::string> gb2312_characters() {
  std::vector<std::string> characters;
  for (int first = 0xB0; first <= 0xF7; ++first) {
    for (int second = 0xA1; second <= 0xFE; ++second) {
      if (first == 0xD7 && second > 0xF9) continue;  // the level-one block ends at D7F9
      characters.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  return characters;
}

TEST(Gbk, GbkTextIsNeverTakenForChineseInUtf8) {
  const std::vector<std::string> characters = gb2312_characters();
  ASSERT_EQ(characters.size(), 6763U);
  std::size_t valid_utf8_singles = 0;
  std::size_t chinese_pairs = 0;
  for (const std::string& first : characters) {
    valid_utf8_singles += is_utf8(first) ? 1 : 0;
    EXPECT_EQ(chinese_utf8_characters(first).value_or(0), 0U) << testing::PrintToString(first);
    for (const std::string& second : characters) {
      chinese_pairs += chinese_utf8_characters(first + second).value_or(0) > 0 ? 1 : 0;
    }
  }
  // Many are UTF-8 as bytes, though none as Chinese text.
  EXPECT_GT(valid_utf8_singles, 900U);
  EXPECT_EQ(chinese_pairs, 0U);

  std::mt19937 random(17);
  std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
  for (const std::size_t length : {3, 4, 5, 6, 8}) {
    std::size_t taken = 0;
    for (int draw = 0; draw < 200'000; ++draw) {
      std::string text;
      for (std::size_t at = 0; at < length; ++at) text += characters[pick(random)];
      taken += is_chinese_utf8(text) ? 1 : 0;
    }
    EXPECT_EQ(taken, 0U) << length << " characters";
  }
}

TEST(Gbk, ChineseInUtf8IsToldFromOtherText) {
  EXPECT_TRUE(is_chinese_utf8("东湖厂"));
  EXPECT_TRUE(is_chinese_utf8("A0001,\"东湖（一）\",1"));
  EXPECT_TRUE(is_chinese_utf8("㐀，豈"));
  EXPECT_FALSE(is_chinese_utf8("东湖"));     // two are too few to tell
  EXPECT_FALSE(is_chinese_utf8("东湖厂é"));  // a letter beyond ASCII that GBK text can form
  EXPECT_FALSE(is_chinese_utf8("𠀀𠀁𠀂"));   // further planes, which GBK pairs can form
  EXPECT_FALSE(is_chinese_utf8("东湖\xE5\x8E"));
  EXPECT_EQ(chinese_utf8_characters("a东b湖"), 2U);
  EXPECT_EQ(chinese_utf8_characters("ascii"), 0U);
  EXPECT_EQ(chinese_utf8_characters("\x80"), std::nullopt);
}

}  // namespace
}  // namespace vemo
