// PlantDigit, PlantMonth, MonthLetters, PlantGlyph, PlantChangedGlyphs: the date written into the
// grass cell grid in blossom glyphs.
//
// Each glyph is a block of cells, 4 x 5 for a digit and 5 x 5 for a letter, first cleared to bare
// ground and then planted with date blossoms where its picture has them. The camera reads the
// panel from the side of the higher rows, so a picture lands mirrored: its top line in the block's
// highest row and its left edge in the block's highest column. From the camera the date reads day,
// three-letter month, four-digit year. Planting writes cells only; the clumps change at the next
// GrassField::BuildGrass, which the caller runs once for however many glyphs it planted.
#pragma once

#include "grass_cells.h"
#include "time_of_day.h"

constexpr int kGlyphRows = 5;
constexpr int kDigitColumns = 4;
constexpr int kLetterColumns = 5;
constexpr int kMonthLetterColumns[3] = {38, 32, 26};

// Digit 0..9 with its block's lowest column and row; any other digit plants nothing.
void PlantDigit(GrassCells& cells, int digit, int column, int row);
// The three letters of month 1..12 at the month's columns on the date's row; any other month
// plants nothing.
void PlantMonth(GrassCells& cells, int month);
// The three-letter name of month 1..12 ("JEN" ... "DES"); null for any other month.
const char* MonthLetters(int month);

// One glyph of the date: a digit at its column, or the month, on the date's row.
void PlantGlyph(GrassCells& cells, const GlyphPlanting& glyph);
// Plants the glyphs whose characters differ between the shown date and the new one, all of them
// when nothing is shown yet, and returns how many glyphs differed (a glyph outside the tables clears
// nothing and plants nothing, yet counts, so that the caller rebuilds the grass all the same).
int PlantChangedGlyphs(GrassCells& cells, const DateGlyphs& shown, const DateGlyphs& now);
