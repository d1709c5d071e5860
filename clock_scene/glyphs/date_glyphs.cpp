#include "date_glyphs.h"

#include <cstring>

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
  for (int i = 0; i < kGlyphRows; ++i)
    for (int j = 0; j < width; ++j)
      cells.Set(column + width - 1 - j, row + kGlyphRows - 1 - i,
                lines[i][j] == '#' ? kCellDateBlossom : kCellBare);
}

int DigitOf(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

int MonthOf(const char month[2]) {
  const int tens = DigitOf(month[0]), units = DigitOf(month[1]);
  return tens < 0 || units < 0 ? 0 : tens * 10 + units;
}

}  // namespace

GlyphDate MakeGlyphDate(int day, int month, int year) {
  GlyphDate date;
  const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
  date.month[0] = digit(month / 10);
  date.month[1] = digit(month);
  date.day[0] = digit(day / 10);
  date.day[1] = digit(day);
  for (int k = 0; k < 4; ++k) {
    date.year[3 - k] = digit(year);
    year /= 10;
  }
  return date;
}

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
    PlantPicture(cells, LetterLines(letters[k]), kLetterColumns, kMonthLetterColumns[k], kGlyphBaseRow);
}

void PlantDate(GrassCells& cells, const GlyphDate& date) {
  PlantMonth(cells, MonthOf(date.month));
  PlantDigit(cells, DigitOf(date.day[0]), kDayTensColumn, kGlyphBaseRow);
  PlantDigit(cells, DigitOf(date.day[1]), kDayUnitsColumn, kGlyphBaseRow);
  for (int k = 0; k < 4; ++k) PlantDigit(cells, DigitOf(date.year[k]), kYearDigitColumns[k], kGlyphBaseRow);
}

int ReplantChangedGlyphs(GrassCells& cells, const GlyphDate& shown, const GlyphDate& date) {
  int planted = 0;
  const int dayColumns[2] = {kDayTensColumn, kDayUnitsColumn};
  for (int k = 0; k < 2; ++k)
    if (date.day[k] != shown.day[k]) {
      PlantDigit(cells, DigitOf(date.day[k]), dayColumns[k], kGlyphBaseRow);
      ++planted;
    }
  if (std::memcmp(date.month, shown.month, sizeof date.month) != 0) {
    PlantMonth(cells, MonthOf(date.month));
    ++planted;
  }
  for (int k = 0; k < 4; ++k)
    if (date.year[k] != shown.year[k]) {
      PlantDigit(cells, DigitOf(date.year[k]), kYearDigitColumns[k], kGlyphBaseRow);
      ++planted;
    }
  return planted;
}
