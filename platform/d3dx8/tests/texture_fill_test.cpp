#include "texture_fill.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "image_fixtures.h"

namespace {

using namespace d3dx;

struct FileCase {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Every reader's way of handing rows over: straight from the file, from the last row up, and
// gathered whole first (interlaced PNG, bottom-up TGA with runs).
std::vector<FileCase> Files(uint32_t w, uint32_t h) {
  using namespace fixtures;
  std::vector<uint32_t> rgba = TestPicture(w, h, true), rgb = TestPicture(w, h, false);
  std::vector<uint32_t> runs(rgba);
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = (i / 3) % 4 ? 0xFF2040C0u : 0x80E0C020u;
  return {{"jpeg", EncodeJpeg(w, h, rgb, 90)},
          {"png rgba", EncodePng(w, h, rgba, PNG_COLOR_TYPE_RGBA)},
          {"png interlaced", EncodePng(w, h, rgba, PNG_COLOR_TYPE_RGBA, true)},
          {"tga raw bottom-up", EncodeTga(w, h, rgba, 32, false, false)},
          {"tga rle bottom-up", EncodeTga(w, h, runs, 32, true, false)},
          {"tga rle top-down", EncodeTga(w, h, runs, 24, true, true)},
          {"bmp", EncodeBmp(w, h, rgb, 24, false)}};
}

// The levels as FillTextureLevels writes them into buffers with padded rows, without the padding.
std::vector<LevelData> Fill(const FileCase& file, const TextureShape& shape, PixelFormat format,
                            uint32_t filter, uint32_t mip_filter, uint32_t key, DecodeResult* result) {
  std::vector<std::vector<uint8_t>> buffers;
  std::vector<LevelTarget> targets;
  std::vector<LevelData> levels;
  for (uint32_t i = 0, w = shape.width, h = shape.height; i < shape.levels; ++i) {
    LevelData level;
    level.width = w;
    level.height = h;
    level.row_bytes = LevelRowBytes(w, format);
    level.rows = LevelRows(h, format);
    levels.push_back(level);
    buffers.emplace_back((level.row_bytes + 12) * level.rows, 0xCD);
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  for (size_t i = 0; i < levels.size(); ++i)
    targets.push_back({buffers[i].data(), levels[i].row_bytes + 12u});
  ImageInfo info;
  *result = ReadImageInfo(file.bytes.data(), file.bytes.size(), &info);
  if (*result != DecodeResult::kOk) return {};
  *result = FillTextureLevels(file.bytes.data(), file.bytes.size(), info, shape, format, filter, mip_filter,
                              key, targets.data());
  for (size_t i = 0; i < levels.size(); ++i)
    for (uint32_t r = 0; r < levels[i].rows; ++r) {
      const uint8_t* row = buffers[i].data() + r * targets[i].pitch;
      levels[i].bytes.insert(levels[i].bytes.end(), row, row + levels[i].row_bytes);
    }
  return levels;
}

TEST(TextureFill, WritesExactlyTheLevelsOfTheWholePicturePath) {
  const PixelFormat formats[] = {PixelFormat::kA8R8G8B8, PixelFormat::kX8R8G8B8, PixelFormat::kR5G6B5,
                                 PixelFormat::kX1R5G5B5, PixelFormat::kA1R5G5B5, PixelFormat::kA4R4G4B4,
                                 PixelFormat::kDXT1,     PixelFormat::kDXT3,     PixelFormat::kDXT5};
  struct Shape {
    uint32_t w, h;
    TextureShape shape;
    uint32_t filter, mip_filter;
  };
  const Shape shapes[] = {
      {16, 8, {16, 8, 5}, kDefault, kDefault},           // decoded straight into the levels
      {8, 32, {8, 32, 3}, kFilterBox, kFilterTriangle},  // a cut chain, rows kept down to 1 wide
      {13, 7, {16, 8, 5}, kDefault, kDefault},           // scaled to the texture first
      {16, 8, {16, 8, 5}, kDefault, kFilterPoint},       // a mip filter taken level by level
      {16, 8, {32, 4, 6}, kFilterPoint, kFilterBox},
  };
  for (const Shape& s : shapes) {
    for (const FileCase& file : Files(s.w, s.h)) {
      Image picture;
      ASSERT_EQ(DecodeImage(file.bytes.data(), file.bytes.size(), &picture), DecodeResult::kOk) << file.name;
      // A key that matches texels of every picture but the JPEG, whose colours only come close.
      for (uint32_t key : {0u, picture.pixels[5]}) {
        Image keyed = picture;
        ApplyColorKey(&keyed, key);
        for (PixelFormat format : formats) {
          std::vector<LevelData> want = BuildTextureLevels(keyed, s.shape, format, s.filter, s.mip_filter);
          DecodeResult result;
          std::vector<LevelData> got = Fill(file, s.shape, format, s.filter, s.mip_filter, key, &result);
          ASSERT_EQ(result, DecodeResult::kOk) << file.name;
          ASSERT_EQ(got.size(), want.size());
          for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i].bytes, want[i].bytes)
                << file.name << " " << s.w << "x" << s.h << " format " << static_cast<uint32_t>(format)
                << " key " << key << " level " << i;
        }
      }
    }
  }
}

TEST(TextureFill, ABrokenFileFailsAsItsDecodeDoes) {
  for (const FileCase& file : Files(16, 8)) {
    FileCase cut{file.name,
                 std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + file.bytes.size() * 2 / 3)};
    Image image;
    DecodeResult want = DecodeImage(cut.bytes.data(), cut.bytes.size(), &image);
    DecodeResult got;
    Fill(cut, {16, 8, 5}, PixelFormat::kDXT1, kDefault, kDefault, 0, &got);
    EXPECT_EQ(got, want) << file.name;
    // libjpeg ends a cut JPEG in grey rather than failing; every other reader refuses it.
    if (file.name != "jpeg") {
      EXPECT_NE(got, DecodeResult::kOk) << file.name;
    }
  }
}

}  // namespace
