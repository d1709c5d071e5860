// The work of a texture load from a 1024 x 1024 JPEG, step by step, beside libjpeg's decode alone.
#include <benchmark/benchmark.h>

#include "image_decode.h"
#include "image_fixtures.h"
#include "library_decode.h"
#include "texture_levels.h"

namespace {

const std::vector<uint8_t>& Jpeg() {
  static const std::vector<uint8_t> file =
      fixtures::EncodeJpeg(1024, 1024, fixtures::ScenePicture(1024, 1024, false), 85);
  return file;
}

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

// Decode, then the full mip chain in the format: what the texture load computes before it locks.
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
    ->Arg(static_cast<int64_t>(d3dx::PixelFormat::kX8R8G8B8))
    ->Arg(static_cast<int64_t>(d3dx::PixelFormat::kDXT1))
    ->Arg(static_cast<int64_t>(d3dx::PixelFormat::kDXT5))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
