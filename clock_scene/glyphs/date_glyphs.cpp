/*
 * Turns a date into blossoms by copying small text pictures into the grass cells.
 * PlantChangedGlyphs compares two dates and sends each differing glyph to PlantGlyph, which picks
 * the month or the digit route; both end in PlantPicture, the one place that writes cells. It
 * writes through GrassCells::Set, so the parts of a glyph outside the grid are dropped.
 */
#include "date_glyphs.h"

namespace {

// Pictures as the date reads on screen, top line first: '#' a blossom, '.' bare ground.
const char* const kDigitPictures[10][kGlyphRows] = {
    {"####", "#..#", "#..#", "#..#", "####"}, {".#..", ".#..", ".#..", ".#..", ".#.."},
    {"####", "...#", "####", "#...", "####"}, {"####", "...#", "####", "...#", "####"},
    {"#..#", "#..#", "####", "...#", "...#"}, {"####", "#...", "####", "...#", "####"},
    {"####", "#...", "####", "#..#", "####"}, {"####", "..#.", ".#..", "#...", "#..."},
    {"####", "#..#", "####", "#..#", "####"}, {"####", "#..#", "####", "...#", "####"},
};

struct LetterPicture {
  char letter;
  const char* lines[kGlyphRows];
};

// Holds each letter that kMonthNames uses; a new spelling there needs its letters here too,
// because PlantMonth passes on the result of LetterLines without testing it for null.
const LetterPicture kLetterPictures[] = {
    {'A', {"..#..", ".#.#.", "#...#", "#####", "#...#"}},
    {'B', {"####.", "#...#", "####.", "#...#", "####."}},
    {'C', {".####", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#####", "#....", "#####"}},
    {'F', {"#####", "#....", "#####", "#....", "#...."}},
    {'G', {".####", "#....", "#..##", "#...#", ".###."}},
    {'J', {"#####", "....#", "....#", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "####.", "#....", "#...."}},
    {'R', {"####.", "#...#", "####.", "#..#.", "#...#"}},
    {'S', {"#####", "#....", "#####", "....#", "#####"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", ".####"}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'Y', {"#...#", ".#.#.", "..#..", "..#..", "..#.."}},
};

// January is J, E, N and December D, E, S.
const char* const kMonthNames[12] = {"JEN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DES"};

const char* const* LetterLines(char letter) {
  for (const LetterPicture& picture : kLetterPictures)
    if (picture.letter == letter) return picture.lines;
  return nullptr;
}

// Clears the block and plants the picture's blossoms, mirrored as the camera reads it.
void PlantPicture(GrassCells& cells, const char* const lines[kGlyphRows], int width, int column, int row) {
  // Each cell of the block is written, so the glyph before it needs no separate clearing. For a
  // digit at column 46, row 5, the picture's top left character lands at column 46 + 4 - 1 - 0 =
  // 49, row 5 + 5 - 1 - 0 = 9, and its bottom right one at column 46, row 5.
  for (int i = 0; i < kGlyphRows; ++i)
    for (int j = 0; j < width; ++j)
      cells.Set(column + width - 1 - j, row + kGlyphRows - 1 - i,
                lines[i][j] == '#' ? kCellDateBlossom : kCellBare);
}

}  // namespace

void PlantDigit(GrassCells& cells, int digit, int column, int row) {
  if (digit < 0 || digit > 9) return;
  PlantPicture(cells, kDigitPictures[digit], kDigitColumns, column, row);
}

const char* MonthLetters(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr;
}

void PlantMonth(GrassCells& cells, int month) {
  const char* letters = MonthLetters(month);
  if (!letters) return;
  for (int k = 0; k < 3; ++k)
    PlantPicture(cells, LetterLines(letters[k]), kLetterColumns, kMonthLetterColumns[k], kDateRow);
}

// For the month, value is the month number and column is not read; for a digit, value is the digit
// itself.
void PlantGlyph(GrassCells& cells, const GlyphPlanting& glyph) {
  if (glyph.month) {
    PlantMonth(cells, glyph.value);
  } else {
    PlantDigit(cells, glyph.value, glyph.column, kDateRow);
  }
}

int PlantChangedGlyphs(GrassCells& cells, const DateGlyphs& shown, const DateGlyphs& now) {
  // One slot for each glyph of the date, enough for the case where all of them differ.
  GlyphPlanting changed[kDateGlyphCount];
  const int count = ChangedDateGlyphs(shown, now, changed);
  for (int i = 0; i < count; ++i) PlantGlyph(cells, changed[i]);
  return count;
}
