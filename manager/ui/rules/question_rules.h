// question_rules.h: QuestionResult, AnsweredYes, DoNotAskAgain, QuestionSizes, QuestionLayout,
// LayoutQuestion: the question box's end codes and its layout around the question.
#pragma once

#include "pane_geometry.h"

// 1 Yes, 2 No (also closing the box or Escape), 5 and 6 the same with "Do not ask again" ticked.
int QuestionResult(bool yes, bool doNotAskAgain);
int QuestionClosed();
// Bit 0: Yes. Bit 2: "Do not ask again".
bool AnsweredYes(int result);
bool DoNotAskAgain(int result);

// Window sizes of the box's controls in pixels; the question's is its text's wrapped size.
struct QuestionSizes {
  int iconWidth = 0, iconHeight = 0;
  int questionWidth = 0, questionHeight = 0;
  int checkWidth = 0, checkHeight = 0;
  int yesWidth = 0, yesHeight = 0;
  int noWidth = 0, noHeight = 0;
};

// Positions in the box's client area and the client size.
struct QuestionLayout {
  Box icon, question, check, yes, no;
  int clientWidth = 0, clientHeight = 0;
};
// The icon at (10, 10), the question beside it and centred on it when shorter, the check box
// below both, Yes and No centred below that.
QuestionLayout LayoutQuestion(const QuestionSizes& sizes);
