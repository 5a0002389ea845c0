/*
 * Checks how a number is read from text, computed with and written out as text. Parsing gives an
 * optional that is empty both for malformed text and for a number out of range, and too_large
 * tells the two apart. Quotients stay exact while they are computed with, and rounding comes when
 * they are written.
 */
#include "table/number.h"

#include "support/office.h"

namespace vemo {
namespace {

TEST(Number, ReadsWhatProducersWriteAndNothingElse) {
  const std::pair<const char*, const char*> read[] = {
      {" -12 ", "-12.00"},
      {"+3.5", "3.50"},
      {".25", "0.25"},
      {"7.", "7.00"},
      {"1.5E+3", "1500.00"},
      {"25e-2", "0.25"},
      {"99999999999999999999.99", "99999999999999999999.99"},
  };
  // A failed parse becomes -1 and is written as -1.00, which no row expects, so it fails the
  // comparison instead of ending the test.
  for (const auto& [text, value] : read) EXPECT_EQ(Number::parse(text).value_or(-1).str(2), value);
  for (const char* text : {"", "-", ".", "1 2", "1,000", "12a", "1e", "1e99", "--1"}) {
    EXPECT_FALSE(Number::parse(text)) << text;
  }
  // Blanks before the digits are skipped and what follows them is dropped; text without digits in
  // front gives 0.
  EXPECT_EQ(Number::parse_leading(" 07a"), 7);
  EXPECT_EQ(Number::parse_leading("A7"), 0);
}

TEST(Number, ATinyNumberRoundsAndAHugeOneIsCalledTooLarge) {
  const std::pair<const char*, const char*> read[] = {
      {"1e-40", "0.00"},
      {"3.4E-21", "0.00"},
      {"-0.0049999999999999999999999999999999999999", "0.00"},
      {"0.0050000000000000000000000000000000000001", "0.01"},
      {"123456789012345678901234567890.12345678", "123456789012345678901234567890.12"},
      {"9.99e35", "999000000000000000000000000000000000.00"},
  };
  for (const auto& [text, value] : read) {
    EXPECT_EQ(Number::parse(text).value_or(-1).str(2), value) << text;
    EXPECT_FALSE(Number::too_large(text)) << text;
  }
  for (const char* text :
       {"1e36", "-1E+36", "1e99999999999", " 1000000000000000000000000000000000000 "}) {
    EXPECT_FALSE(Number::parse(text)) << text;
    EXPECT_TRUE(Number::too_large(text)) << text;
  }
  for (const char* text : {"*5", "1e", "abc", "1e-"}) EXPECT_FALSE(Number::too_large(text)) << text;
}

TEST(Number, RoundsOnceWithHalvesAwayFromZero) {
  EXPECT_EQ((Number(1000) / 16).str(), "63");
  EXPECT_EQ((Number(1000) / -16).str(), "-63");
  EXPECT_EQ((Number(2000) / 3).str(), "667");
  EXPECT_EQ((Number(-1) / 3).str(), "0");
  EXPECT_EQ((Number(-1) / 200).str(2), "-0.01");
  // Rounding 1.449 digit by digit would go over 1.45 and 1.5 to 2; one rounding of the exact
  // quotient gives 1.
  EXPECT_EQ((Number(1449) / 1000).str(), "1");
}

TEST(Number, StaysExactWhereBinaryFractionsDoNot) {
  EXPECT_EQ(Number(1) / 10 + Number(2) / 10, Number(3) / 10);
  EXPECT_EQ(Number(1) / 3 + Number(1) / 6, Number(1) / 2);
  // 2^53 and 2^53 + 1 are the same value in a double, so quotients computed in doubles could not
  // be told apart.
  EXPECT_LT(Number(9'007'199'254'740'992) / 3, Number(9'007'199'254'740'993) / 3);
}

TEST(Number, AResultOutOfRangeIsAnError) {
  const Number huge = Number::parse("1e30").value_or(0);
  EXPECT_THAT(error_of([&] { (huge * huge).str(); }), HasSubstr("数值太大"));
  EXPECT_THAT(error_of([&] { huge.whole(); }), HasSubstr("数值太大"));
}

TEST(Number, OnlyZerosAmongTheDecimalsCountForNothing) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1200", "1200.000"},
      {"120.", "120.000"},
      {"120.000", "120.000"},
      {"0.050", "0.050"},
      {"1.0E+10", "10000000000.000"},
      {"-20", "-20.000"},
      {"999999999999999999", "999999999999999999.000"}};
  for (const auto& [text, written] : cases) EXPECT_EQ(Number::parse(text).value().str(3), written);
  EXPECT_FALSE(Number::parse("1.2.0"));
}

}  // namespace
}  // namespace vemo
