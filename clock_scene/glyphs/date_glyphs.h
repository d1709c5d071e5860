// GlyphDate, MakeGlyphDate, PlantDigit, PlantMonth, PlantDate, ReplantChangedGlyphs, MonthLetters:
// the date written into the grass cell grid in blossom glyphs.
//
// Each glyph is a block of cells, 4 x 5 for a digit and 5 x 5 for a letter, first cleared to bare
// ground and then planted with date blossoms where its picture has them. The camera reads the
// panel from the side of the higher rows, so a picture lands mirrored: its top line in the block's
// highest row and its left edge in the block's highest column. From the camera the date reads day,
// three-letter month, four-digit year. Planting writes cells only; the clumps change at the next
// GrassField::BuildGrass, which the caller runs once for however many glyphs it planted.
#pragma once

#include "grass_cells.h"

constexpr int kGlyphBaseRow = 5;
constexpr int kGlyphRows = 5;
constexpr int kDigitColumns = 4;
constexpr int kLetterColumns = 5;
constexpr int kDayTensColumn = 51;
constexpr int kDayUnitsColumn = 46;
constexpr int kMonthLetterColumns[3] = {38, 32, 26};
constexpr int kYearDigitColumns[4] = {19, 14, 9, 4};

// The characters of the local date that the glyphs show, as the run-time library's date texts
// give them: two month digits, two day digits, four year digits.
struct GlyphDate {
  char month[2];
  char day[2];
  char year[4];
};

// The date of day 1..31, month 1..12 and a year of four digits.
GlyphDate MakeGlyphDate(int day, int month, int year);

// Digit 0..9 with its block's lowest column and row; any other digit plants nothing.
void PlantDigit(GrassCells& cells, int digit, int column, int row);
// The three letters of month 1..12 at the month's columns; any other month plants nothing.
void PlantMonth(GrassCells& cells, int month);
// The three-letter name of month 1..12 ("JEN" ... "DES"); null for any other month.
const char* MonthLetters(int month);

// All nine glyphs of the date.
void PlantDate(GrassCells& cells, const GlyphDate& date);
// Replants the glyphs whose characters differ between the shown date and the new one (the month's
// three letters when either month character differs) and returns how many glyphs differed; a
// character that is no digit clears nothing and plants nothing, yet counts, so the caller rebuilds.
int ReplantChangedGlyphs(GrassCells& cells, const GlyphDate& shown, const GlyphDate& date);
