/*
 * Describes characters as strokes in a unit box and draws nothing: GlyphStrokes picks a case, and
 * the helpers build each stroke from typed points, arcs or both. Centre lines stay between y 0.14
 * and 0.86, so with a stroke radius of 0.065 the ink keeps 0.075 off the top and bottom, about 9.6
 * pixels of 128. The glyph picture test wants 8 clear pixels there, which leaves little room for
 * taller or thicker shapes.
 */
#include "glyphs.h"

namespace {

Stroke Line(std::initializer_list<Point> points) {
  return Stroke{std::vector<Point>(points), 1};
}

Stroke Curve(std::vector<Point> points) {
  return Stroke{std::move(points), 1};
}

// Dots are drawn fuller than lines so that they read as dots at overlay size.
Stroke Dot(float x, float y) {
  // A single point has no length, so the dot's size is all radius: 1.5 x 0.065, or 0.0975 of the
  // box.
  return Stroke{{{x, y}}, 1.5f};
}

// Both lists become one stroke, so a gap between them is bridged by a straight segment. In '2'
// that bridge is the diagonal, from the arc's end near (0.71, 0.44) to (0.24, 0.86).
Stroke Join(std::vector<Point> first, const std::vector<Point>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return Stroke{first, 1};
}

// The six turned half a turn about the centre.
std::vector<Stroke> Turned(std::vector<Stroke> strokes) {
  for (Stroke& stroke : strokes)
    for (Point& p : stroke.points) p = Point{1 - p.x, 1 - p.y};
  return strokes;
}

}  // namespace

std::vector<Stroke> GlyphStrokes(char c) {
  switch (c) {
    case '0':
      return {Curve(Arc(0.5f, 0.5f, 0.25f, 0.36f, 0, 360))};
    case '1':
      return {Line({{0.34f, 0.28f}, {0.52f, 0.14f}, {0.52f, 0.86f}}), Line({{0.34f, 0.86f}, {0.7f, 0.86f}})};
    case '2':
      return {Join(Arc(0.5f, 0.35f, 0.23f, 0.21f, 195, 385), {{0.24f, 0.86f}, {0.78f, 0.86f}})};
    case '3':
      return {Curve(Arc(0.49f, 0.32f, 0.21f, 0.18f, 205, 450)),
              Curve(Arc(0.5f, 0.68f, 0.24f, 0.18f, 270, 520))};
    case '4':
      return {Line({{0.66f, 0.86f}, {0.66f, 0.14f}, {0.22f, 0.64f}, {0.8f, 0.64f}})};
    case '5':
      return {
          Join({{0.74f, 0.14f}, {0.34f, 0.14f}, {0.31f, 0.48f}}, Arc(0.5f, 0.64f, 0.24f, 0.22f, 235, 510))};
    case '6':
      // Both arcs are leftmost at x 0.27 (0.5 - 0.23 and 0.74 - 0.47), so the stem runs smoothly
      // into the bowl.
      return {Curve(Arc(0.5f, 0.64f, 0.23f, 0.22f, 0, 360)), Curve(Arc(0.74f, 0.64f, 0.47f, 0.5f, 250, 180))};
    case '7':
      return {Line({{0.22f, 0.14f}, {0.78f, 0.14f}, {0.42f, 0.86f}})};
    case '8':
      return {Curve(Arc(0.5f, 0.31f, 0.18f, 0.17f, 0, 360)), Curve(Arc(0.5f, 0.67f, 0.22f, 0.19f, 0, 360))};
    case '9':
      // Any change to '6' changes this glyph too.
      return Turned(GlyphStrokes('6'));
    case ':':
      return {Dot(0.5f, 0.34f), Dot(0.5f, 0.68f)};
    case '.':
      return {Dot(0.5f, 0.8f)};
    case 'A':
      return {Line({{0.2f, 0.86f}, {0.5f, 0.14f}, {0.8f, 0.86f}}), Line({{0.32f, 0.6f}, {0.68f, 0.6f}})};
    case 'M':
      return {Line({{0.2f, 0.86f}, {0.2f, 0.14f}, {0.5f, 0.58f}, {0.8f, 0.14f}, {0.8f, 0.86f}})};
    case 'P':
      return {Join({{0.26f, 0.86f}, {0.26f, 0.14f}, {0.52f, 0.14f}}, Arc(0.52f, 0.34f, 0.24f, 0.2f, -90, 90)),
              Line({{0.52f, 0.54f}, {0.26f, 0.54f}})};
    case 'Z':
      return {Line({{0.22f, 0.14f}, {0.78f, 0.14f}, {0.22f, 0.86f}, {0.78f, 0.86f}})};
    case 'E':
      return {Line({{0.76f, 0.14f}, {0.26f, 0.14f}, {0.26f, 0.86f}, {0.76f, 0.86f}}),
              Line({{0.26f, 0.5f}, {0.66f, 0.5f}})};
    case 'N':
      return {Line({{0.24f, 0.86f}, {0.24f, 0.14f}, {0.76f, 0.86f}, {0.76f, 0.14f}})};
    case 'T':
      return {Line({{0.2f, 0.14f}, {0.8f, 0.14f}}), Line({{0.5f, 0.14f}, {0.5f, 0.86f}})};
    case 'R':
      return {Join({{0.26f, 0.86f}, {0.26f, 0.14f}, {0.5f, 0.14f}}, Arc(0.5f, 0.33f, 0.24f, 0.19f, -90, 90)),
              Line({{0.5f, 0.52f}, {0.26f, 0.52f}}), Line({{0.5f, 0.52f}, {0.78f, 0.86f}})};
    case 'L':
      return {Line({{0.26f, 0.14f}, {0.26f, 0.86f}, {0.76f, 0.86f}})};
    default:
      return {};
  }
}
