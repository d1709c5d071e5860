// landscape_bench: what loading the landscape from the scene's archive costs (tracks, terrain with
// its textures, the map with its models), and the frame time of the terrain alone against a
// synthetic frame of the same triangles in one list, one texture and no blending, in one run.
// Not run by ctest: cmake/wine-run bin/landscape_bench[.exe] [frames]
#include <d3d8.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device_stage.h"
#include "landscape_stage.h"
#include "scene_media.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLoadRuns = 5;

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds a frame of each kind, in rounds that take turns, so that a machine busy with other
// work slows both alike; the median round of each.
template <typename First, typename Second>
void FrameTimes(d3dtest::TestDevice& test, int frames, First first, Second second, double* firstMs,
                double* secondMs) {
  const int rounds = 10, perRound = std::max(1, frames / rounds);
  std::vector<double> a, b;
  for (int i = 0; i < 10; ++i) {
    first();
    second();
  }
  for (int round = 0; round < rounds; ++round) {
    for (int kind = 0; kind < 2; ++kind) {
      // Reading the back buffer waits until the frames before are drawn.
      test.Pixel(0, 0);
      const double start = Now();
      for (int i = 0; i < perRound; ++i) kind == 0 ? first() : second();
      test.Pixel(kWidth / 2, kHeight / 2);
      (kind == 0 ? a : b).push_back((Now() - start) / perRound);
    }
  }
  *firstMs = Median(a);
  *secondMs = Median(b);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  d3dtest::TestDevice test;
  if (test.Open(L"Landscape benchmark", kWidth, kHeight, true, D3DFMT_D24X8) != D3D_OK) {
    std::fprintf(stderr, "landscape_bench: no Direct3D 8 device\n");
    return 1;
  }
  auto* engine = new d3dtest::DeviceStage(test);
  RenderDevice& device = engine->device;
  const MediaArchive media = LoadSceneMedia();

  std::vector<double> tracksMs, terrainMs, mapMs;
  LandscapeStage* stage = nullptr;
  for (int run = 0; run < kLoadRuns; ++run) {
    if (stage) {
      delete stage;
      engine->textures.ReleaseAllTextures();
    }
    stage = new LandscapeStage(engine->context);
    stage->Prepare();
    double t0 = Now();
    const MediaFile trackFile = media.Read("Data/Cam_Tracks.evd");
    if (!trackFile) return 1;
    stage->tracks.LoadTracks(nullptr, trackFile.data(), trackFile.size());
    double t1 = Now();
    MediaFile land = media.Read("Data/Land.eld");
    if (!land) return 1;
    const uint32_t landSize = land.size();
    stage->terrain.LoadLand(device, nullptr, land.Release(), landSize);
    stage->terrain.LoadTerrainTextures(engine->context, media);
    double t2 = Now();
    const MediaFile map = media.Read("Data/Map.emp");
    if (!map) return 1;
    stage->objects.trackSet = &stage->tracks;
    stage->objects.LoadMap(engine->context, media, nullptr, map.data(), map.size());
    double t3 = Now();
    tracksMs.push_back(t1 - t0);
    terrainMs.push_back(t2 - t1);
    mapMs.push_back(t3 - t2);
  }
  std::printf("load (median of %d): tracks %.2f ms, terrain with textures %.2f ms, map with models %.2f ms\n",
              kLoadRuns, Median(tracksMs), Median(terrainMs), Median(mapMs));

  stage->FlyTo(18, 6);
  stage->SetView();
  // The same triangles in one list, one texture, no blending.
  std::vector<LitVertex> all;
  const Terrain& terrain = stage->terrain;
  for (int i = 0; i < terrain.textureCount; ++i) {
    const TerrainBatch& batch = terrain.batches[i];
    for (int pass = 0; pass < 2; ++pass) {
      IDirect3DVertexBuffer8* buffer = pass ? batch.blend.get() : batch.opaque.get();
      const int count = pass ? batch.blendCount : batch.opaqueCount;
      if (!buffer || count <= 0) continue;
      const LitVertex* v = static_cast<const LitVertex*>(device.Lock(buffer));
      all.insert(all.end(), v, v + 3 * count);
      device.Unlock(buffer);
    }
  }
  IDirect3DVertexBuffer8* synthetic = nullptr;
  const uint32_t bytes = static_cast<uint32_t>(all.size() * sizeof(LitVertex));
  device.CreateVertexBuffer(bytes, kUsageWriteOnly, kFvfLitVertex, kPoolManaged, &synthetic);
  std::memcpy(device.Lock(synthetic), all.data(), bytes);
  device.Unlock(synthetic);
  const int triangles = static_cast<int>(all.size() / 3);

  double terrainFrame, syntheticFrame;
  FrameTimes(
      test, frames, [&] { stage->Draw(false, true); },
      [&] {
        device.Clear(kClearTarget | kClearZBuffer, kStageSky, 1.0f);
        device.BeginScene();
        device.SetRenderState(RenderState::Lighting, 1);
        device.SetRenderState(RenderState::AlphaBlendEnable, 0);
        device.SetVertexShader(kFvfLitVertex);
        device.SetStreamSource(0, synthetic, sizeof(LitVertex));
        engine->textures.BindTexture(0, terrain.textures[1].texture);
        device.DrawPrimitive(PrimitiveType::TriangleList, 0, triangles);
        device.EndScene();
        device.Present();
      },
      &terrainFrame, &syntheticFrame);
  std::printf("frame (%d frames, %dx%d, %d triangles): terrain %.3f ms, synthetic %.3f ms, ratio %.2f\n",
              frames, kWidth, kHeight, triangles, terrainFrame, syntheticFrame,
              terrainFrame / syntheticFrame);
  device.Release(synthetic);
  delete stage;
  delete engine;
  test.Close();
  return 0;
}
