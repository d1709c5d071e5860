// rotaver_art OUTDIR: writes the manager's art, drawn from code: preview.bmp (152 x 112, 24 bits),
// the still picture of the preview mode; rotaver.ico (32 x 32 and 16 x 16), the program icon; the
// configuration window's icons (the menu's at 32 x 32, the rows' Enable and Disable at 16 x 16);
// the pictures an installation brings: Screenshots\default.jpg, for a screensaver without a
// screenshot of its own, and the news items' Img\new.jpg and Img\default.jpg, written as
// news_new.jpg and news_default.jpg; and sample_1.jpg .. sample_4.jpg, screenshots for the tests.
// The preview is three screens fanned out, which is what the program rotates through.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "image_files.h"
#include "picture.h"

namespace {

Rgba Colour(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Fill(Picture& picture, int x0, int y0, int x1, int y1, Rgba colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.at(x, y) = colour;
}

// A monitor: a light frame around a coloured screen; the frame thins on small pictures.
void Screen(Picture& picture, int x, int y, int w, int h, Rgba screen) {
  const int border = w >= 40 ? 3 : 1;
  Fill(picture, x, y, x + w, y + h, Colour(0xE8, 0xE8, 0xF0));
  Fill(picture, x + border, y + border, x + w - border, y + h - border, screen);
}

// Three screens fanned from back left to front right on a night-blue ground.
Picture DrawPreview(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    const int shade = 0x20 + 0x40 * y / height;
    Fill(picture, 0, y, width, y + 1, Colour(0x10, shade / 2, shade));
  }
  const int w = width * 11 / 20, h = height * 9 / 20;
  const Rgba colours[3] = {Colour(0xC0, 0x40, 0x40), Colour(0x40, 0xA0, 0x50), Colour(0xF0, 0xB0, 0x30)};
  for (int i = 0; i < 3; ++i)
    Screen(picture, width / 10 + i * width / 8, height / 8 + i * height / 8, w, h, colours[i]);
  return picture;
}

// ---- icons: layered shapes in a 32-unit box, anti-aliased by sampling ------------------------

// The colour of a layer at a point of the box, with its coverage in alpha (0 outside).
using Layer = std::function<Rgba(float x, float y)>;

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy + 1e-9f), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

Layer Disc(float cx, float cy, float r, Rgba centre, Rgba rim) {
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    return d <= r ? Mix(centre, rim, d / r) : Rgba{0, 0, 0, 0};
  };
}

Layer Box(float x0, float y0, float x1, float y1, float round, Rgba top, Rgba bottom) {
  return [=](float x, float y) {
    const float qx = std::max({x0 + round - x, x - (x1 - round), 0.0f});
    const float qy = std::max({y0 + round - y, y - (y1 - round), 0.0f});
    if (std::hypot(qx, qy) > round || x < x0 || x > x1 || y < y0 || y > y1) return Rgba{0, 0, 0, 0};
    return Mix(top, bottom, (y - y0) / (y1 - y0));
  };
}

// Round-capped lines through the points.
Layer Line(std::vector<float> xy, float width, Rgba colour) {
  return [=](float x, float y) {
    for (size_t i = 2; i + 1 < xy.size(); i += 2)
      if (Segment(x, y, xy[i - 2], xy[i - 1], xy[i], xy[i + 1]) <= width / 2) return colour;
    return Rgba{0, 0, 0, 0};
  };
}

Layer Arc(float cx, float cy, float r, float from, float to, float width, Rgba colour) {
  return [=](float x, float y) {
    float a = std::atan2(y - cy, x - cx) * 180.0f / 3.14159265f;
    if (a < from) a += 360.0f;
    const float d = std::hypot(x - cx, y - cy);
    return a <= to && std::fabs(d - r) <= width / 2 ? colour : Rgba{0, 0, 0, 0};
  };
}

Picture DrawIcon(int size, const std::vector<Layer>& layers) {
  constexpr int kSamples = 4;
  const float unit = 32.0f / size;
  Picture picture(size, size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (px + (sx + 0.5f) / kSamples) * unit, y = (py + (sy + 0.5f) / kSamples) * unit;
          Rgba c{0, 0, 0, 0};
          for (const Layer& layer : layers) {
            const Rgba l = layer(x, y);
            c = Mix(c, Rgba{l.r, l.g, l.b, 1.0f}, l.a);
          }
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      const float n = kSamples * kSamples;
      picture.at(px, py) =
          sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Rgba{0, 0, 0, 0};
    }
  return picture;
}

const Rgba kWhite = Colour(255, 255, 255);

// A monitor on its stand: the screen's colours top to bottom.
std::vector<Layer> Monitor(Rgba screenTop, Rgba screenBottom) {
  return {Box(12, 23, 20, 27, 0, Colour(90, 96, 110), Colour(70, 74, 86)),
          Box(8, 26, 24, 29, 1.5f, Colour(110, 116, 130), Colour(70, 74, 86)),
          Box(2, 4, 30, 24, 2.5f, Colour(120, 128, 146), Colour(62, 66, 80)),
          Box(4.5f, 6.5f, 27.5f, 21.5f, 0.5f, screenTop, screenBottom)};
}

std::vector<Layer> Badge(std::vector<Layer> layers, Rgba colour, Layer mark) {
  layers.push_back(Disc(24, 22, 7.5f, kWhite, kWhite));
  layers.push_back(Disc(24, 22, 6.2f, Mix(colour, kWhite, 0.25f), colour));
  layers.push_back(std::move(mark));
  return layers;
}

Picture MyScreensavers() {
  return DrawIcon(32, Badge(Monitor(Colour(110, 180, 250), Colour(30, 90, 190)), Colour(40, 160, 60),
                            Line({20.5f, 22, 23, 24.8f, 27.5f, 19}, 2.0f, kWhite)));
}

Picture MoreScreensavers() {
  return DrawIcon(32, Badge(Monitor(Colour(250, 200, 110), Colour(210, 110, 40)), Colour(30, 110, 220),
                            Line({24, 18, 24, 26, 21, 23, 24, 26, 27, 23}, 1.8f, kWhite)));
}

Picture NewsAndPolls() {
  std::vector<Layer> layers = {Box(3, 3, 25, 29, 1.5f, Colour(250, 250, 246), Colour(226, 226, 218))};
  for (float y = 8; y <= 24; y += 3.2f) layers.push_back(Line({7, y, 21, y}, 1.2f, Colour(140, 146, 160)));
  layers.push_back(Box(6, 6, 15, 13, 0.5f, Colour(90, 140, 210), Colour(60, 100, 170)));
  layers.push_back(Box(18, 17, 22, 30, 0.5f, Colour(240, 120, 60), Colour(200, 80, 30)));
  layers.push_back(Box(23, 12, 27, 30, 0.5f, Colour(80, 180, 90), Colour(40, 140, 60)));
  layers.push_back(Box(28, 21, 31, 30, 0.5f, Colour(90, 140, 230), Colour(50, 100, 200)));
  return DrawIcon(32, layers);
}

Picture ContactUs() {
  const Rgba edge = Colour(170, 140, 80);
  return DrawIcon(32, {Box(2, 7, 30, 26, 1.5f, Colour(255, 244, 200), Colour(236, 214, 150)),
                       Line({3, 25, 13, 16}, 1.2f, edge), Line({29, 25, 19, 16}, 1.2f, edge),
                       Line({3, 8, 16, 18, 29, 8}, 1.5f, edge)});
}

Picture Help() {
  return DrawIcon(
      32,
      {Disc(16, 16, 14, Colour(110, 170, 250), Colour(30, 80, 180)), Arc(16, 12, 5, 180, 420, 3.2f, kWhite),
       Line({18.5f, 16.3f, 16, 18.5f, 16, 20.5f}, 3.2f, kWhite), Disc(16, 25, 2, kWhite, kWhite)});
}

Picture WebUpdate() {
  const Rgba line = Colour(200, 230, 255);
  return DrawIcon(
      32, {Disc(16, 16, 11, Colour(90, 170, 240), Colour(20, 70, 160)), Line({5, 16, 27, 16}, 1.0f, line),
           Line({16, 5, 16, 27}, 1.0f, line), Arc(16, 16, 6, -90, 90, 1.0f, line),
           Arc(16, 16, 6, 90, 270, 1.0f, line), Arc(16, 16, 14, 200, 320, 2.6f, Colour(250, 150, 30)),
           Line({26.5f, 4.5f, 27, 9.5f, 22, 9.5f}, 2.6f, Colour(250, 150, 30)),
           Arc(16, 16, 14, 20, 140, 2.6f, Colour(250, 150, 30)),
           Line({5.5f, 27.5f, 5, 22.5f, 10, 22.5f}, 2.6f, Colour(250, 150, 30))});
}

Picture Enable() {
  return DrawIcon(16, {Disc(16, 16, 15, Colour(120, 210, 110), Colour(30, 140, 40)),
                       Line({9, 16.5f, 14, 22, 23.5f, 10.5f}, 4.5f, kWhite)});
}

Picture Disable() {
  return DrawIcon(16, {Disc(16, 16, 15, Colour(250, 130, 110), Colour(190, 40, 30)),
                       Line({9, 16, 23, 16}, 4.5f, kWhite)});
}

// ---- pictures of screenshots ----------------------------------------------------------------

std::vector<uint8_t> Rgb(const Picture& picture) {
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const Rgba& p : picture.pixels)
    for (const float c : {p.r, p.g, p.b})
      rgb.push_back(static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
  return rgb;
}

// The picture of a screensaver that has none: a dim screen on a soft grey-blue ground.
Picture DefaultScreenshot(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.at(x, y) = Mix(Colour(214, 222, 236), Colour(160, 172, 196), (x + y) / float(width + height));
  const Picture monitor = DrawIcon(96, Monitor(Colour(90, 100, 130), Colour(50, 56, 80)));
  for (int y = 0; y < monitor.height; ++y)
    for (int x = 0; x < monitor.width; ++x) {
      Rgba& at = picture.at((width - 96) / 2 + x, (height - 96) / 2 + y);
      const Rgba m = monitor.at(x, y);
      at = Mix(at, Rgba{m.r, m.g, m.b, 1}, m.a * 0.8f);
    }
  return picture;
}

// An icon's layers drawn on the white of the News & Polls page.
Picture OnWhite(const Picture& icon) {
  Picture picture(icon.width, icon.height);
  for (size_t i = 0; i < icon.pixels.size(); ++i) {
    const Rgba& p = icon.pixels[i];
    picture.pixels[i] = Mix(kWhite, Rgba{p.r, p.g, p.b, 1}, p.a);
  }
  return picture;
}

// A new screensaver is out: a screen with an evening sky and a golden sparkle at its corner.
Picture NewScreensaverNews(int size) {
  std::vector<Layer> layers = Monitor(Colour(70, 100, 200), Colour(250, 180, 120));
  layers.push_back(Box(4.5f, 17, 27.5f, 21.5f, 0.5f, Colour(90, 170, 80), Colour(50, 120, 50)));
  const Rgba gold = Colour(250, 190, 40);
  layers.push_back(Line({26, 0.5f, 26, 11.5f}, 1.6f, gold));
  layers.push_back(Line({20.5f, 6, 31.5f, 6}, 1.6f, gold));
  layers.push_back(Disc(26, 6, 2.6f, Colour(255, 245, 190), gold));
  return OnWhite(DrawIcon(size, layers));
}

// Any other news: a page with a blue headline over lines of text.
Picture OtherNews(int size) {
  std::vector<Layer> layers = {Box(5, 2, 27, 30, 1.5f, Colour(250, 250, 246), Colour(226, 226, 218))};
  layers.push_back(Box(8.5f, 5.5f, 20, 10, 0.5f, Colour(90, 140, 210), Colour(60, 100, 170)));
  for (float y = 13.5f; y <= 26; y += 3.2f)
    layers.push_back(Line({9, y, 23, y}, 1.2f, Colour(140, 146, 160)));
  return OnWhite(DrawIcon(size, layers));
}

// The evening landscape of the preview, each sample in its own light.
Picture SampleScreenshot(int width, int height, int index) {
  Picture picture = DrawLandscape(width, height);
  const Rgba tints[4] = {Colour(255, 255, 255), Colour(200, 225, 255), Colour(255, 220, 190),
                         Colour(215, 255, 210)};
  for (Rgba& p : picture.pixels) p = {p.r * tints[index].r, p.g * tints[index].g, p.b * tints[index].b, 1};
  return picture;
}

bool WriteIco(const std::string& path, const Picture& picture) {
  return WriteFileBytes(path, IcoBytes({picture}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rotaver_art OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1] + std::string("/");
  bool ok = WriteFileBytes(dir + "preview.bmp", BmpBytes(DrawPreview(152, 112))) &&
            WriteFileBytes(dir + "rotaver.ico", IcoBytes({DrawPreview(32, 32), DrawPreview(16, 16)})) &&
            WriteIco(dir + "my_screensavers.ico", MyScreensavers()) &&
            WriteIco(dir + "more_screensavers.ico", MoreScreensavers()) &&
            WriteIco(dir + "news.ico", NewsAndPolls()) && WriteIco(dir + "contact.ico", ContactUs()) &&
            WriteIco(dir + "help.ico", Help()) && WriteIco(dir + "web_update.ico", WebUpdate()) &&
            WriteIco(dir + "enable.ico", Enable()) && WriteIco(dir + "disable.ico", Disable());
  ok = ok && WriteJpeg(dir + "default.jpg", Rgb(DefaultScreenshot(320, 240)), 320, 240, 90) &&
       WriteJpeg(dir + "news_new.jpg", Rgb(NewScreensaverNews(48)), 48, 48, 92) &&
       WriteJpeg(dir + "news_default.jpg", Rgb(OtherNews(48)), 48, 48, 92);
  for (int i = 0; ok && i < 4; ++i)
    ok = WriteJpeg(dir + "sample_" + std::to_string(i + 1) + ".jpg", Rgb(SampleScreenshot(320, 240, i)), 320,
                   240, 90);
  if (!ok) {
    std::fprintf(stderr, "rotaver_art: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
