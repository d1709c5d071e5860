/*
 * Packs the answer and the tick into one integer and unpacks it again, and lays out the question
 * box by plain arithmetic on sizes the caller has measured, so no window is needed.
 */
#include "question_rules.h"

#include <algorithm>

namespace {

Box At(int x, int y, int width, int height) {
  return {x, y, x + width, y + height};
}

}  // namespace

int QuestionResult(bool yes, bool doNotAskAgain) {
  return (yes ? 1 : 2) + (doNotAskAgain ? 4 : 0);
}

int QuestionClosed() {
  return 2;
}

bool AnsweredYes(int result) {
  return (result & 1) != 0;
}

bool DoNotAskAgain(int result) {
  return (result & 4) != 0;
}

QuestionLayout LayoutQuestion(const QuestionSizes& s) {
  QuestionLayout layout;
  // The rows below hang from the taller of the two: with an icon 34 high and a question 13 high, h
  // is 34, the question drops by (34 - 13) / 2 = 10, and the check box starts at 54.
  const int h = std::max(s.questionHeight, s.iconHeight);
  layout.icon = At(10, 10, s.iconWidth, s.iconHeight);
  const int r = layout.icon.right;
  layout.question =
      At(r + 20, 10 + std::max(0, (h - s.questionHeight) / 2), s.questionWidth, s.questionHeight);
  const int width = s.questionWidth + r + 30;
  layout.check = At(r + 20, h + 20, s.checkWidth, s.checkHeight);
  const int buttons = h + 20 + s.checkHeight + 10;
  const int yesX = (width - (s.noWidth + s.yesWidth + 10)) / 2;
  layout.yes = At(yesX, buttons, s.yesWidth, s.yesHeight);
  layout.no = At(yesX + s.yesWidth + 10, buttons, s.noWidth, s.noHeight);
  layout.clientWidth = width;
  layout.clientHeight = buttons + s.yesHeight + 10;
  return layout;
}
