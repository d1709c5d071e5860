// meadow_bench [FRAMES]: what the grass and blossoms cost on a real device, in one run. Run it under
// Wine (cmake/wine-run bin/meadow_bench.exe); it prints one line per figure.
//
// From one fixed view over the blossom beds at noon: the whole scene's frame, the same scene with
// the grass taken out, and a synthetic frame of the whole scene's triangle count in one plain draw;
// then BuildGrass on the shipped grid (clumps, heights and the buffer).
#include <d3d8.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "clock_scene_core.h"
#include "d3d_test_device.h"
#include "geometry.h"
#include "scene_media.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  d3dtest::TestDevice test;
  auto* stage = new BenchStage;
  CountingDevice& device = stage->device;
  if (!OpenBench(test, *stage, L"meadow bench")) return 1;
  auto* scene = new ClockSceneCore;
  const LocalTime noon{2026, 6, 1, 12, 0, 0};
  scene->LoadScene(stage->context, LoadSceneMedia(), noon, test.format(), D3DFMT_D16);

  // South of the clock, above the beds, looking at the dial over them.
  const D3DXVECTOR3 eye(0, 95, -215), at(0, 40, -60);
  D3DXMATRIX view;
  BuildLookAtMatrix(&view, eye, at, D3DXVECTOR3(0, 1, 0));
  const auto sceneFrame = [&] {
    scene->FrameMove(stage->context, 20.0f, noon);
    device.SetTransform(TransformType::View, view);
    scene->Render(stage->context, nullptr);
  };
  const std::vector<GrassClump> clumps = scene->grass.clumps;
  const auto bareFrame = [&] {
    scene->grass.clumps.clear();
    sceneFrame();
    scene->grass.clumps = clumps;
  };
  device.triangles = 0;
  sceneFrame();
  const long triangles = device.triangles;
  device.triangles = 0;
  bareFrame();
  const long withoutTriangles = device.triangles;

  // The synthetic frame: as many small textured triangles in one buffer and one draw, standing
  // upright over the beds like the clumps, with the grass's texture, alpha test and no lighting.
  IDirect3DVertexBuffer8* synthetic = nullptr;
  device.CreateVertexBuffer(static_cast<uint32_t>(3 * triangles * sizeof(GrassVertex)), kUsageWriteOnly,
                            kFvfGrassVertex, kPoolManaged, &synthetic);
  auto* v = synthetic ? static_cast<GrassVertex*>(device.Lock(synthetic)) : nullptr;
  if (v) {
    for (long t = 0; t < triangles; ++t) {
      const float x = -150.0f + 300.0f * static_cast<float>(t % 300) / 300.0f;
      const float z = -180.0f + 150.0f * static_cast<float>(t / 300 % 300) / 300.0f;
      const GrassVertex corners[3] = {{x, 0, z, 0, 1}, {x + 4, 0, z, 1, 1}, {x + 2, 9, z, 0.5f, 0}};
      for (int k = 0; k < 3; ++k) v[3 * t + k] = corners[k];
    }
    device.Unlock(synthetic);
  }
  const auto syntheticFrame = [&] {
    device.BeginScene();
    device.Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f);
    device.SetTransform(TransformType::View, view);
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetRenderState(RenderState::CullMode, kCullNone);
    device.SetRenderState(RenderState::AlphaTestEnable, 1);
    stage->textures.BindTexture(0, scene->grass.textures[0]);
    device.SetVertexShader(kFvfGrassVertex);
    device.SetStreamSource(0, synthetic, sizeof(GrassVertex));
    device.DrawPrimitive(PrimitiveType::TriangleList, 0, static_cast<int>(triangles));
    device.SetRenderState(RenderState::AlphaTestEnable, 0);
    device.SetRenderState(RenderState::CullMode, kCullCounterClockwise);
    device.EndScene();
    device.Present();
  };

  // The three frames take turns, so that a busy machine slows each of them alike.
  double withGrassMs = 0, withoutGrassMs = 0, syntheticMs = 0;
  const auto timed = [](const auto& draw) {
    const double start = NowMs();
    draw();
    return NowMs() - start;
  };
  for (int i = 0; i < frames; ++i) {
    withGrassMs += timed(sceneFrame) / frames;
    withoutGrassMs += timed(bareFrame) / frames;
    syntheticMs += timed(syntheticFrame) / frames;
  }
  if (synthetic) device.Release(synthetic);

  constexpr int kBuilds = 20;
  const double start = NowMs();
  for (int i = 0; i < kBuilds; ++i) scene->grass.BuildGrass(device, scene->terrain, scene->random);
  const double buildMs = (NowMs() - start) / kBuilds;

  std::printf("scene with grass: %.2f ms a frame (%ld triangles, %zu clumps)\n", withGrassMs, triangles,
              clumps.size());
  std::printf("scene without grass: %.2f ms a frame (%ld triangles): grass costs %.2f ms, %.2fx\n",
              withoutGrassMs, withoutTriangles, withGrassMs - withoutGrassMs,
              withoutGrassMs > 0 ? withGrassMs / withoutGrassMs : 0);
  std::printf("synthetic frame of %ld triangles: %.2f ms: scene %.2fx\n", triangles, syntheticMs,
              syntheticMs > 0 ? withGrassMs / syntheticMs : 0);
  std::printf("BuildGrass: %.2f ms (%d builds)\n", buildMs, kBuilds);
  scene->ReleaseScene(stage->context);
  delete scene;
  delete stage;
  return 0;
}
