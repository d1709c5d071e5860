/*
 * Checks the question box's result codes in both directions and its layout for a question shorter
 * and one taller than the icon.
 */
#include <gtest/gtest.h>

#include "question_rules.h"

namespace {

TEST(QuestionResultTest, BitsTellYesAndDoNotAskAgain) {
  const struct {
    bool yes, ticked;
    int code;
  } cases[] = {{true, false, 1}, {false, false, 2}, {true, true, 5}, {false, true, 6}};
  // 5 is 1 + 4 and 6 is 2 + 4, so the tick leaves bit 0, the Yes, as it was.
  for (const auto& c : cases) {
    const int code = QuestionResult(c.yes, c.ticked);
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.yes, AnsweredYes(code));
    EXPECT_EQ(c.ticked, DoNotAskAgain(code));
  }
  EXPECT_FALSE(AnsweredYes(QuestionClosed()));
  EXPECT_FALSE(DoNotAskAgain(QuestionClosed()));
}

QuestionSizes Sizes(int questionWidth, int questionHeight) {
  QuestionSizes s;
  s.iconWidth = 36;
  s.iconHeight = 34;
  s.questionWidth = questionWidth;
  s.questionHeight = questionHeight;
  s.checkWidth = 104;
  s.checkHeight = 16;
  s.yesWidth = s.noWidth = 75;
  s.yesHeight = s.noHeight = 23;
  return s;
}

TEST(QuestionLayoutTest, AOneLineQuestionIsCentredOnTheIcon) {
  const QuestionLayout layout = LayoutQuestion(Sizes(200, 13));
  EXPECT_EQ((Box{10, 10, 46, 44}), layout.icon);
  EXPECT_EQ((Box{66, 10 + (34 - 13) / 2, 266, 10 + (34 - 13) / 2 + 13}), layout.question);
  EXPECT_EQ((Box{66, 54, 170, 70}), layout.check);
  // The question starts at 66 and is 200 wide, and a right margin of 10 makes 276; the buttons
  // with their gap take 75 + 10 + 75 = 160, which puts Yes at 58 and No at 143.
  const int width = 200 + 46 + 30;
  EXPECT_EQ(width, layout.clientWidth);
  EXPECT_EQ((width - 160) / 2, layout.yes.left);
  EXPECT_EQ(layout.yes.right + 10, layout.no.left);
  EXPECT_EQ(80, layout.yes.top);
  EXPECT_EQ(80, layout.no.top);
  EXPECT_EQ(80 + 23 + 10, layout.clientHeight);
}

TEST(QuestionLayoutTest, AQuestionTallerThanTheIconStartsAtTheTopAndGrowsTheBox) {
  // At 52 the question is the taller, so its offset is 0 and the icon stays at the top; the client
  // height comes to 131.
  const QuestionLayout layout = LayoutQuestion(Sizes(230, 52));
  EXPECT_EQ(10, layout.question.top);
  EXPECT_EQ(10, layout.icon.top);
  EXPECT_EQ(52 + 20, layout.check.top);
  EXPECT_EQ(52 + 20 + 16 + 10 + 23 + 10, layout.clientHeight);
}

}  // namespace
