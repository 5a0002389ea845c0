/*
 * Parses conditions written as text against a small schema and evaluates them on a single record.
 * The tests cover operators and functions, the two ways of comparing texts, division by zero, and
 * the messages for conditions that are refused.
 */
#include "table/condition.h"

#include "support/office.h"

namespace vemo {
namespace {

// One record serves every test. w02 is never set, and the tests count on it being 0 and empty.
class Conditions : public ::testing::Test {
 protected:
  Conditions() {
    // The field is four wide, so the stored value is '131 ' with a blank, which the tests of ==
    // rely on.
    record.set(schema.field("b07"), "131");
    record.set(schema.field("b02"), to_gbk("统计局a"));
    record.set(schema.field("w01"), 10);
  }

  // Parses anew on each call, so errors of parsing come out of here as well.
  bool holds(const std::string& text, TextComparison comparison = TextComparison::kWholeValues) {
    return Condition(to_gbk(text), schema, comparison).holds(record);
  }

  const Schema schema{"t.dbf",
                      {{"b07", 'C', 4}, {"b02", 'C', 10}, {"w01", 'N', 5}, {"w02", 'N', 5}}};
  // Must stay below `schema`, from which it is built.
  RecordBuffer record{schema};
};

// Several texts hold only with the right grouping: 2+2*4 is 10 and not 16, 10-3-2 is 5 and not 9,
// and `or` with `and` needs `and` to bind first. left(b02,3) would split the second character and
// yields just the first. The iif() must not suffer from the division by zero in the branch it does
// not take.
TEST_F(Conditions, EvaluateEveryOperatorAndFunction) {
  for (const std::string text : {"W01=2+2*4",
                                 "w01=(2+3)*2",
                                 "w01-3-2=5",
                                 "w01/3*3=10",
                                 "-w01<-9.5",
                                 "w01#9",
                                 "w01<>9",
                                 "w01!=9",
                                 "w01>=10 AND w01<=10",
                                 "w01=10.and.w02=0",
                                 "w01=1.OR..not.w02=1",
                                 "!w02=1",
                                 "w01=10 or w01=1 and w02=1",
                                 ".t.",
                                 "b07=\"131\"",
                                 "b07=='131 '",
                                 "b07>'13'",
                                 "'计局'$b02",
                                 "trim(b07)+'x'=='131x'",
                                 "alltrim(' 1 ')=='1'",
                                 "left(b02,3)=='统'",
                                 "right(trim(b02),2)=='a'",
                                 "substr(b07,2,1)='3'",
                                 "substr(b07,2)='31'",
                                 "val(b07)=131",
                                 "str(w01,5,1)==' 10.0'",
                                 "empty(w02)",
                                 "empty('  ')",
                                 "between(b07,'131','132')",
                                 "inlist(w01,1,10)",
                                 "abs(-2)=2",
                                 "upper(b02)='统计局A'",
                                 "iif(w02=0,1,w01/w02)=1"}) {
    EXPECT_TRUE(holds(text)) << text;
    // The parentheses make `not` cover the whole text, including those joined by `and` or `or`.
    EXPECT_FALSE(holds("not (" + text + ")")) << text;
  }
}

// Against '13' only the first two characters of b07 count, so '131' equals it; compared whole, it
// is greater. In the same way '1' in the list matches.
TEST_F(Conditions, SelectionsCompareOnlyAsFarAsTheShorterText) {
  for (const char* text : {"b07='13'", "b07<='13'", "inlist(b07,'2','1')"}) {
    EXPECT_FALSE(holds(text)) << text;
    EXPECT_TRUE(holds(text, TextComparison::kShorterOperand)) << text;
  }
  // The operator == compares in full even in this mode, and counts the trailing blank of b07, so
  // '131' fails as well.
  EXPECT_FALSE(holds("b07=='13'", TextComparison::kShorterOperand));
  EXPECT_FALSE(holds("b07=='131'"));
}

TEST_F(Conditions, DoNotHoldWhereTheyDivideByZero) {
  EXPECT_FALSE(holds("w01/w02<1"));
  // Negation does not turn a division by zero into a condition that holds; the whole condition
  // fails either way.
  EXPECT_FALSE(holds("not w01/w02>1"));
  // The left side already decides, so the division on the right does no harm.
  EXPECT_TRUE(holds("w02=0 or w01/w02>1"));
  EXPECT_FALSE(Formula("1/w02", schema).value(record));
}

TEST_F(Conditions, AreRefusedWhenParsedIfTheyCannotBeEvaluated) {
  // Each condition stands with a part of the message it must cause. The last one nests 400
  // parentheses, which must end in an error and not exhaust the stack.
  const std::pair<std::string, const char*> cases[] = {
      {"", "不完整"},
      {"w01>", "不完整"},
      {"(w01>1", "不完整"},
      {"w01>1)", "不应有“)”"},
      {"w01", "应为条件"},
      {"b07=1", "应为文字"},
      {"w01>1 and 2", "应为条件"},
      {"w99=1", "t.dbf中没有字段w99"},
      {"b07='1", "引号"},
      {"w01＝1", "不能识别“＝”"},
      {"file('x')", "没有函数file"},
      {"left(b07)='1'", "参数个数"},
      {std::string(400, '(') + ".t." + std::string(400, ')'), "嵌套太深"},
  };
  for (const auto& refused : cases) {
    EXPECT_THAT(error_of([&] { holds(refused.first); }), HasSubstr(refused.second));
  }
}

}  // namespace
}  // namespace vemo
