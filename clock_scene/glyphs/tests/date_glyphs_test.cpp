/*
 * Checks the planted date by reading cells back and comparing them with pictures, counts or a
 * freshly planted grid. PanelOfFiller gives a grid full of a type that no glyph plants, so an
 * untouched cell can be told from both blossom and bare ground. PanelAsSeen reads from the
 * camera's side and BlockInGrid in index order, so the mirroring is tested from both views.
 */
#include "date_glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFiller = 4;  // the panel's frame blossom, which the columns between glyphs keep

GrassCells PanelOfFiller(int size = 60) {
  GrassCells cells;
  cells.SizeTo(size);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) cells.Set(c, r, kFiller);
  return cells;
}

char CellChar(int type) {
  switch (type) {
    case kCellDateBlossom:
      return '#';
    case kCellBare:
      return '.';
    case kFiller:
      return 'x';
    default:
      return '?';
  }
}

DateGlyphs DateOf(int day, int month, int year) {
  return DateGlyphsOf(LocalTime{year, month, day, 12, 0, 0});
}

// An empty DateGlyphs counts as nothing shown, so all seven glyphs are planted whatever the grid
// held.
void PlantDate(GrassCells& cells, const DateGlyphs& date) {
  PlantChangedGlyphs(cells, DateGlyphs{}, date);
}

// The date panel as the camera sees it: the highest row on top, the highest column on the left.
std::vector<std::string> PanelAsSeen(const GrassCells& cells) {
  std::vector<std::string> lines;
  for (int r = kDateRow + kGlyphRows - 1; r >= kDateRow; --r) {
    std::string line;
    // From the day's tens digit at columns 51 to 54 to the year's last digit at 4 to 7.
    for (int c = 54; c >= 4; --c) line += CellChar(cells.At(c, r));
    lines.push_back(line);
  }
  return lines;
}

// A block of a glyph in grid order: rows r0 .. r0 + 4, columns c0 .. c0 + width - 1.
std::vector<std::string> BlockInGrid(const GrassCells& cells, int c0, int r0, int width) {
  std::vector<std::string> rows;
  for (int r = r0; r < r0 + kGlyphRows; ++r) {
    std::string row;
    for (int c = c0; c < c0 + width; ++c) row += CellChar(cells.At(c, r));
    rows.push_back(row);
  }
  return rows;
}

struct DateCase {
  int day, month, year;
  std::vector<std::string> seen;
};

// Each line has 51 characters, columns 54 down to 4: two digits of the day, three letters and four
// digits of the year, with one x between neighbours and three between the groups. The dates cover
// the digits 0 to 3 and 5 to 9, a leading zero in the day included.
const DateCase kDates[] = {
    {1,
     1,
     2027,
     {"####x.#..xxx#####x#####x#...#xxx####x####x####x####",
      "#..#x.#..xxx....#x#....x##..#xxx...#x#..#x...#x..#.",
      "#..#x.#..xxx....#x#####x#.#.#xxx####x#..#x####x.#..",
      "#..#x.#..xxx#...#x#....x#..##xxx#...x#..#x#...x#...",
      "####x.#..xxx.###.x#####x#...#xxx####x####x####x#..."}},
    {31,
     12,
     2026,
     {"####x.#..xxx####.x#####x#####xxx####x####x####x####",
      "...#x.#..xxx#...#x#....x#....xxx...#x#..#x...#x#...",
      "####x.#..xxx#...#x#####x#####xxx####x#..#x####x####",
      "...#x.#..xxx#...#x#....x....#xxx#...x#..#x#...x#..#",
      "####x.#..xxx####.x#####x#####xxx####x####x####x####"}},
    {29,
     2,
     2028,
     {"####x####xxx#####x#####x####.xxx####x####x####x####",
      "...#x#..#xxx#....x#....x#...#xxx...#x#..#x...#x#..#",
      "####x####xxx#####x#####x####.xxx####x#..#x####x####",
      "#...x...#xxx#....x#....x#...#xxx#...x#..#x#...x#..#",
      "####x####xxx#....x#####x####.xxx####x####x####x####"}},
    {15,
     8,
     1999,
     {".#..x####xxx..#..x#...#x.####xxx.#..x####x####x####",
      ".#..x#...xxx.#.#.x#...#x#....xxx.#..x#..#x#..#x#..#",
      ".#..x####xxx#...#x#...#x#..##xxx.#..x####x####x####",
      ".#..x...#xxx#####x#...#x#...#xxx.#..x...#x...#x...#",
      ".#..x####xxx#...#x.####x.###.xxx.#..x####x####x####"}},
};

TEST(DateGlyphs, PanelReadsDayMonthYearFromTheCamera) {
  for (const DateCase& date : kDates) {
    GrassCells cells = PanelOfFiller();
    PlantDate(cells, DateOf(date.day, date.month, date.year));
    EXPECT_EQ(date.seen, PanelAsSeen(cells)) << date.day << "." << date.month << "." << date.year;
  }
}

TEST(DateGlyphs, GlyphsStayInsideTheirBlocks) {
  GrassCells cells = PanelOfFiller();
  PlantDate(cells, DateOf(28, 8, 2088));
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 60; ++c) {
      const bool inPanel = r >= kDateRow && r < kDateRow + kGlyphRows;
      // Columns that no glyph owns: 50 parts the day's digits, 43 to 45 the day from the month, 37
      // and 31 the letters, 23 to 25 the month from the year, and 18, 13 and 8 the year's digits.
      const bool between = c == 50 || (c >= 43 && c <= 45) || c == 37 || c == 31 || (c >= 23 && c <= 25) ||
                           c == 18 || c == 13 || c == 8 || c < 4 || c > 54;
      if (!inPanel || between) {
        EXPECT_EQ(kFiller, cells.At(c, r)) << c << "," << r;
      }
    }
}

TEST(DateGlyphs, DigitOneIsTheSecondColumnAsSeen) {
  GrassCells cells = PanelOfFiller();
  PlantDigit(cells, 1, 10, 20);
  // Each line of the picture is ".#.."; its blossom at index 1 goes to column 10 + 4 - 1 - 1 = 12,
  // the third cell in grid order.
  const std::vector<std::string> expected(kGlyphRows, "..#.");
  EXPECT_EQ(expected, BlockInGrid(cells, 10, 20, kDigitColumns));
}

TEST(DateGlyphs, EightOverZeroAddsOnlyTheMiddleOfTheMiddleLine) {
  GrassCells zero = PanelOfFiller();
  PlantDigit(zero, 0, 46, 5);
  GrassCells eight = zero;
  PlantDigit(eight, 8, 46, 5);
  int changed = 0;
  for (int i = 0; i < kGrassCellCapacity; ++i) changed += zero.cells[i] != eight.cells[i];
  // The middle line is "#..#" in 0 and "####" in 8; its two inner places fall on columns 48 and 47
  // of row 5 + 4 - 2 = 7.
  EXPECT_EQ(2, changed);
  EXPECT_EQ(kCellBare, zero.At(47, 7));
  EXPECT_EQ(kCellDateBlossom, eight.At(47, 7));
  EXPECT_EQ(kCellDateBlossom, eight.At(48, 7));
}

// An unknown digit or month must not even clear its block, so every cell has to keep the filler.
TEST(DateGlyphs, OutOfRangeDigitsAndMonthsPlantNothing) {
  const GrassCells before = PanelOfFiller();
  for (int digit : {-1, 10, 42}) {
    GrassCells cells = before;
    PlantDigit(cells, digit, 46, 5);
    EXPECT_EQ(0, std::memcmp(before.cells, cells.cells, sizeof cells.cells)) << digit;
  }
  for (int month : {0, 13, -5}) {
    GrassCells cells = before;
    PlantMonth(cells, month);
    EXPECT_EQ(0, std::memcmp(before.cells, cells.cells, sizeof cells.cells)) << month;
    EXPECT_EQ(nullptr, MonthLetters(month));
  }
}

TEST(DateGlyphs, ReplantingTheSameGlyphGivesTheSameCells) {
  GrassCells once = PanelOfFiller();
  PlantMonth(once, 5);
  GrassCells twice = once;
  PlantMonth(twice, 5);
  EXPECT_EQ(0, std::memcmp(once.cells, twice.cells, sizeof once.cells));
}

TEST(DateGlyphs, MonthNames) {
  const char* const expected[] = {"JEN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DES"};
  for (int month = 1; month <= 12; ++month) EXPECT_STREQ(expected[month - 1], MonthLetters(month));
}

TEST(DateGlyphs, NewYearReplantsDayTensMonthAndLastYearDigit) {
  GrassCells cells = PanelOfFiller();
  const DateGlyphs oldYear = DateOf(31, 12, 2026), newYear = DateOf(1, 1, 2027);
  PlantDate(cells, oldYear);
  // From 31.12.2026 to 01.01.2027 the day's second digit and the year's 2, 0, 2 stay, which leaves
  // the day's first digit, the month and the year's last digit.
  EXPECT_EQ(3, PlantChangedGlyphs(cells, oldYear, newYear));
  GrassCells fresh = PanelOfFiller();
  PlantDate(fresh, newYear);
  EXPECT_EQ(0, std::memcmp(fresh.cells, cells.cells, sizeof cells.cells));
  EXPECT_EQ(0, PlantChangedGlyphs(cells, newYear, newYear));
}

TEST(DateGlyphs, ReplantCountsEveryChangedGlyph) {
  struct Case {
    DateGlyphs from, to;
    // 09 to 10 March changes both day digits, 30 April to 1 May both of them and the month, and
    // 1999 to 2000 everything but the day's second digit.
    int glyphs;
  } cases[] = {
      {DateOf(9, 3, 2026), DateOf(10, 3, 2026), 2},  {DateOf(30, 4, 2026), DateOf(1, 5, 2026), 3},
      {DateOf(31, 12, 1999), DateOf(1, 1, 2000), 6}, {DateOf(12, 10, 2026), DateOf(12, 11, 2026), 1},
      {DateGlyphs{}, DateOf(12, 11, 2026), 7},
  };
  for (const Case& c : cases) {
    GrassCells cells = PanelOfFiller();
    PlantDate(cells, c.from);
    EXPECT_EQ(c.glyphs, PlantChangedGlyphs(cells, c.from, c.to));
    // Patching only the changed glyphs must end in the same cells as planting the new date on
    // fresh filler.
    GrassCells fresh = PanelOfFiller();
    PlantDate(fresh, c.to);
    EXPECT_EQ(0, std::memcmp(fresh.cells, cells.cells, sizeof cells.cells));
  }
}

TEST(DateGlyphs, ANarrowGridTakesOnlyTheCellsItHas) {
  GrassCells cells = PanelOfFiller(40);
  PlantDate(cells, DateOf(31, 12, 2026));
  // Of the D at columns 38 to 42 only the two rightmost columns as seen exist.
  EXPECT_EQ(kCellDateBlossom, cells.At(39, 9));
  // The top line of D is "####.": column 39 holds its index 42 - 39 = 3, a blossom, and column 38
  // its index 4, bare ground.
  EXPECT_EQ(kCellBare, cells.At(38, 9));
  for (int i = 40 * 40; i < kGrassCellCapacity; ++i) EXPECT_EQ(kCellGrass, cells.cells[i]) << i;
  // This grid is never sized, so Contains is false everywhere and each write is dropped; the cells
  // keep their initial zero, which is grass.
  GrassCells none;
  PlantDate(none, DateOf(31, 12, 2026));
  for (int cell : none.cells) EXPECT_EQ(kCellGrass, cell);
}

}  // namespace
