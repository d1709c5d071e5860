// The work of a texture load from a 1024 x 1024 JPEG, step by step, beside libjpeg's decode alone:
// the whole-picture path (decode, then every level built and converted apart) and the path D3DX
// takes (the file decoded straight into level buffers that stand in for the locked surfaces).
#include <benchmark/benchmark.h>

#include "image_decode.h"
#include "image_fixtures.h"
#include "library_decode.h"
#include "texture_fill.h"
#include "texture_levels.h"

namespace {

const std::vector<uint8_t>& Jpeg() {
  static const std::vector<uint8_t> file =
      fixtures::EncodeJpeg(1024, 1024, fixtures::ScenePicture(1024, 1024, false), 85);
  return file;
}

const int64_t kFormats[] = {static_cast<int64_t>(d3dx::PixelFormat::kX8R8G8B8),
                            static_cast<int64_t>(d3dx::PixelFormat::kDXT1),
                            static_cast<int64_t>(d3dx::PixelFormat::kDXT5)};

void BM_LibjpegDecode(benchmark::State& state) {
  std::vector<uint8_t> rgb;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeWithLibjpeg(Jpeg(), &rgb));
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);

void BM_DecodeImage(benchmark::State& state) {
  d3dx::Image image;
  for (auto _ : state) benchmark::DoNotOptimize(d3dx::DecodeImage(Jpeg().data(), Jpeg().size(), &image));
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMillisecond);

// Decode, then the full mip chain in the format, each level whole.
void BM_TextureLevels(benchmark::State& state) {
  auto format = static_cast<d3dx::PixelFormat>(state.range(0));
  for (auto _ : state) {
    d3dx::Image image;
    d3dx::DecodeImage(Jpeg().data(), Jpeg().size(), &image);
    d3dx::TextureShape shape = d3dx::PlanTextureShape(0, 0, 0, image.width, image.height, 4096, 4096, false);
    benchmark::DoNotOptimize(d3dx::BuildTextureLevels(image, shape, format, d3dx::kDefault, d3dx::kDefault));
  }
}
BENCHMARK(BM_TextureLevels)
    ->ArgsProduct({{std::begin(kFormats), std::end(kFormats)}})
    ->Unit(benchmark::kMillisecond);

// The header, then the file straight into the levels; the level buffers are made once, as the
// surfaces a device hands out are its own.
void BM_FillTextureLevels(benchmark::State& state) {
  auto format = static_cast<d3dx::PixelFormat>(state.range(0));
  d3dx::TextureShape shape = d3dx::PlanTextureShape(0, 0, 0, 1024, 1024, 4096, 4096, false);
  std::vector<std::vector<uint8_t>> buffers;
  std::vector<d3dx::LevelTarget> levels;
  for (uint32_t i = 0, side = shape.width; i<shape.levels; ++i, side = side> 1 ? side / 2 : 1) {
    uint32_t row_bytes = d3dx::LevelRowBytes(side, format);
    buffers.emplace_back(static_cast<size_t>(row_bytes) * d3dx::LevelRows(side, format));
    levels.push_back({buffers.back().data(), row_bytes});
  }
  for (auto _ : state) {
    d3dx::ImageInfo info;
    d3dx::ReadImageInfo(Jpeg().data(), Jpeg().size(), &info);
    benchmark::DoNotOptimize(d3dx::FillTextureLevels(Jpeg().data(), Jpeg().size(), info, shape, format,
                                                     d3dx::kDefault, d3dx::kDefault, 0, levels.data()));
  }
}
BENCHMARK(BM_FillTextureLevels)
    ->ArgsProduct({{std::begin(kFormats), std::end(kFormats)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
