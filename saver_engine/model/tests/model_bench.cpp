// Load time and per-frame skinning time of a model of about 10,000 vertices on three bones.
//   cmake --build <native tree> --target model_bench && <native tree>/bin/model_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "model_test_support.h"
#include "sample_models.h"

namespace {

const std::vector<uint8_t>& GridBytes() {
  static const std::vector<uint8_t> bytes = WriteEmd(GridModel(100));
  return bytes;
}

const std::vector<uint8_t>& GridAnimationBytes() {
  static const std::vector<uint8_t> bytes = WriteEsa(GridAnimation());
  return bytes;
}

void BM_ReadEmd(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = GridBytes();
  for (auto _ : state) {
    EmdFile file;
    benchmark::DoNotOptimize(ReadEmd(bytes.data(), bytes.size(), &file));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadEmd)->Unit(benchmark::kMillisecond);

// Reading, corner unification and filling the pooled buffers. Each load takes two of the pool's
// 10000 vertex-buffer records, so the run is held well below that.
void BM_LoadEmd(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = GridBytes();
  const auto stage = std::make_unique<RecordingStage<>>();
  for (auto _ : state) {
    EmdModel model;
    benchmark::DoNotOptimize(LoadModel(stage->context, &model, bytes));
  }
}
BENCHMARK(BM_LoadEmd)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AnimateModel(benchmark::State& state) {
  const auto stage = std::make_unique<RecordingStage<>>();
  EmdModel model;
  const std::vector<uint8_t>& esa = GridAnimationBytes();
  if (LoadModel(stage->context, &model, GridBytes(), &esa) != 0) state.SkipWithError("model did not load");
  state.counters["vertices"] = model.meshes.empty() ? 0 : model.meshes[0].bufferVertexCount;
  for (auto _ : state) model.AnimateModel(stage->context, 1.7f);
}
BENCHMARK(BM_AnimateModel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
