// Point, Stroke, Canvas, StrokeCoverage, Arc: anti-aliased strokes for the media generator.
// A glyph is a set of round-capped polylines in a unit box (x right, y down); a pixel's coverage
// comes from its distance to the nearest stroke, so edges are smooth at any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Point {
  float x, y;
};

struct Stroke {
  std::vector<Point> points;  // one point draws a dot
  float weight = 1;           // times the common half-width
};

// Points along an ellipse arc from angle a0 to a1 (degrees; 0 is right, 90 is down).
std::vector<Point> Arc(float cx, float cy, float rx, float ry, float a0, float a1);

// Coverage 0..1 of a pixel centred at p by strokes of half-width `radius` (same units as p).
float StrokeCoverage(const std::vector<Stroke>& strokes, Point p, float radius);

// Straight-alpha RGBA pixels, top row first.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  int width, height;
  std::vector<uint8_t> pixels;
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  // Lays colour (r, g, b) at opacity `alpha` (0..1) over the pixel.
  void Blend(int x, int y, float r, float g, float b, float alpha);
  std::vector<uint8_t> Rgb() const;
};

// Draws strokes given in a unit box into the canvas rectangle (x, y, size x size pixels).
void DrawStrokes(Canvas& canvas, const std::vector<Stroke>& strokes, float x, float y, float w, float h,
                 float radius, float r, float g, float b, float alpha);
