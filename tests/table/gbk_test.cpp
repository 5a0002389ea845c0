#include "table/gbk.h"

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

}  // namespace
}  // namespace vemo
