// news_art OUTDIR: writes the pictures of the manager's "Img\" folder that mark its news items,
// drawn from code: new.jpg (a screen with a sparkle: a new screensaver is out) and default.jpg
// (a page of news), both on the white of the News & Polls page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "image_files.h"

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour kWhite{1, 1, 1};
constexpr int kWidth = 48;
constexpr int kHeight = 46;

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
  return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// A four-pointed star centred at (cx, cy): |dx|^k + |dy|^k below r^k with k < 1 gives the points.
bool InSparkle(float x, float y, float cx, float cy, float r) {
  const float k = 0.5f;
  return std::pow(std::fabs(x - cx), k) + std::pow(std::fabs(y - cy), k) < std::pow(r, k);
}

// Samples the shape 4 x 4 times per pixel, so edges are smooth; rows top first, RGB.
std::vector<uint8_t> Render(const std::function<Colour(float x, float y)>& shade) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const Colour c = shade(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
          sum = {sum.r + c.r / 16, sum.g + c.g / 16, sum.b + c.b / 16};
        }
      for (const float v : {sum.r, sum.g, sum.b})
        rgb.push_back(static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f));
    }
  return rgb;
}

// A screen on its stand showing an evening sky over green hills, with a golden sparkle.
Colour NewScreensaver(float x, float y) {
  if (InSparkle(x, y, 38, 9, 9))
    return Mix(Colour{1.0f, 0.93f, 0.55f}, Colour{0.96f, 0.62f, 0.1f},
               std::min(1.0f, std::hypot(x - 38, y - 9) / 7));
  if (InBox(x, y, 3, 8, 41, 35)) {
    if (!InBox(x, y, 6, 11, 38, 32)) return Colour{0.25f, 0.27f, 0.32f};
    const float hill = 25 + 3 * std::sin(x * 0.35f);
    if (y > hill) return Mix(Colour{0.36f, 0.66f, 0.3f}, Colour{0.2f, 0.45f, 0.2f}, (y - hill) / 8);
    return Mix(Colour{0.2f, 0.35f, 0.75f}, Colour{0.98f, 0.7f, 0.45f}, (y - 11) / 14);
  }
  if (InBox(x, y, 19, 35, 25, 39) || InBox(x, y, 13, 39, 31, 42)) return Colour{0.45f, 0.47f, 0.52f};
  return kWhite;
}

// A sheet of news: a blue headline over grey lines of text, its corner folded.
Colour NewsPage(float x, float y) {
  const float left = 9, top = 3, right = 39, bottom = 43, fold = 8;
  if (!InBox(x, y, left, top, right, bottom)) return kWhite;
  if (x > right - fold && y < top + fold) {
    const float over = (x - (right - fold)) - (y - top);
    if (over > 0) return kWhite;
    return over > -1.2f ? Colour{0.55f, 0.57f, 0.62f} : Colour{0.84f, 0.86f, 0.9f};
  }
  if (x < left + 1.2f || x > right - 1.2f || y < top + 1.2f || y > bottom - 1.2f)
    return Colour{0.55f, 0.57f, 0.62f};
  if (InBox(x, y, left + 4, top + 5, right - 10, top + 10)) return Colour{0.2f, 0.38f, 0.72f};
  for (int line = 0; line < 6; ++line) {
    const float ly = top + 14 + line * 4.2f;
    const float end = line == 5 ? right - 14 : right - 4;
    if (InBox(x, y, left + 4, ly, end, ly + 1.8f)) return Colour{0.62f, 0.64f, 0.68f};
  }
  return Colour{0.98f, 0.98f, 0.96f};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: news_art OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!WriteJpeg(dir + "/new.jpg", Render(NewScreensaver), kWidth, kHeight, 92) ||
      !WriteJpeg(dir + "/default.jpg", Render(NewsPage), kWidth, kHeight, 92)) {
    std::fprintf(stderr, "news_art: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
