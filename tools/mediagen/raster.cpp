/*
 * Turns polylines into anti-aliased pixels by measuring how far a pixel's centre lies from the
 * nearest stroke. DrawStrokes maps strokes from the unit box to canvas pixels, asks StrokeCoverage
 * about the pixels in and around the rectangle, and has Canvas::Blend lay the colour at that
 * coverage times the opacity. Blend stores colour that is not multiplied by alpha, so Rgb
 * multiplies it in when flattening.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

std::vector<Point> Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
  // One step per 6 degrees, at least two: a full turn gives 60 steps and so 61 points, while a 10
  // degree sweep is raised from 1 to 2.
  const int steps = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 6.0f));
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
    points.push_back(Point{cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

namespace {

float SegmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  float t = 0;
  // Clamping t to the segment's ends is what rounds the caps. When a and b coincide t stays 0, so
  // a dot is measured from its single point without dividing by zero.
  if (lengthSquared > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
  const float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

float StrokeCoverage(const std::vector<Stroke>& strokes, Point p, float radius) {
  // Signed distance to the nearest stroke edge: negative inside.
  float nearest = 1e9f;
  for (const Stroke& stroke : strokes) {
    const float edge = radius * stroke.weight;
    if (stroke.points.size() == 1)
      nearest = std::min(nearest, SegmentDistance(p, stroke.points[0], stroke.points[0]) - edge);
    for (size_t i = 1; i < stroke.points.size(); ++i)
      nearest = std::min(nearest, SegmentDistance(p, stroke.points[i - 1], stroke.points[i]) - edge);
  }
  // The edge is a ramp one unit wide: a distance of 0 gives 0.5, -0.5 gives 1 and 0.5 gives 0.
  // With no strokes nearest stays huge and the coverage is 0.
  return std::clamp(0.5f - nearest, 0.0f, 1.0f);
}

void Canvas::Blend(int x, int y, float r, float g, float b, float alpha) {
  if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
  uint8_t* px = At(x, y);
  const float below = px[3] / 255.0f;
  // Opacity 0.5 over a pixel of alpha 0.5 gives 0.75; the weighted colours are divided by it to
  // keep them straight.
  const float out = alpha + below * (1 - alpha);
  const float mix[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    const float value = out > 0 ? (mix[c] * alpha + px[c] / 255.0f * below * (1 - alpha)) / out : 0;
    px[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
  }
  px[3] = static_cast<uint8_t>(std::lround(out * 255));
}

std::vector<uint8_t> Canvas::Rgb() const {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    // Flattened over black, as the JPEG files are.
    const float a = pixels[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<uint8_t>(std::lround(pixels[i * 4 + c] * a));
  }
  return rgb;
}

void DrawStrokes(Canvas& canvas, const std::vector<Stroke>& strokes, float x, float y, float w, float h,
                 float radius, float r, float g, float b, float alpha) {
  // Scale the unit box to pixels once, so the distance test is in pixels.
  std::vector<Stroke> scaled = strokes;
  for (Stroke& stroke : scaled)
    for (Point& p : stroke.points) p = Point{x + p.x * w, y + p.y * h};
  // The shorter side sets the stroke width, so a stretched box distorts the shape but not the
  // line's thickness.
  const float radiusPx = radius * std::min(w, h);
  float reach = radiusPx + 1;
  // A weight above 1 widens the area visited, or heavy strokes would be cut at the margin.
  for (const Stroke& stroke : strokes) reach = std::max(reach, radiusPx * stroke.weight + 1);
  const int x0 = std::max(0, static_cast<int>(x - reach));
  const int x1 = std::min(canvas.width, static_cast<int>(x + w + reach) + 1);
  const int y0 = std::max(0, static_cast<int>(y - reach));
  const int y1 = std::min(canvas.height, static_cast<int>(y + h + reach) + 1);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const float coverage = StrokeCoverage(scaled, Point{px + 0.5f, py + 0.5f}, radiusPx);
      canvas.Blend(px, py, r, g, b, coverage * alpha);
    }
}
