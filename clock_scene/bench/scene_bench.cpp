// scene_bench [FRAMES]: the clock scene's start-up and frame time on a real device, in one run. Run
// it under Wine (cmake/wine-run bin/scene_bench.exe); it prints one line per figure.
//
// Start-up: the archive's reading (every entry extracted), texture creation (every picture, beside
// libjpeg's plain decode of the JPEGs), model loading (every model), then the scene's whole load
// and its first frame. Frames: the scene at noon against a synthetic frame of the same triangle
// count in one draw with the clock's states (lighting, texture, reflection map): what our drawing
// costs beside the rasterizer's own work.
#include <d3d8.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clock_scene_core.h"
#include "d3d_test_device.h"
#include "library_decode.h"
#include "scene_media.h"

namespace {

// Just the name's characters are lowered, so `ending` has to be given in lower case: "A.JPG" ends
// with ".jpg", but nothing would match ".JPG". The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
bool EndsWith(const std::string& name, const char* ending) {
  const size_t n = std::strlen(ending);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != ending[i]) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Both frame loops below run this many times, so their averages cover equally many frames.
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  d3dtest::TestDevice test;
  auto* stage = new BenchStage;
  CountingDevice& device = stage->device;
  if (!OpenBench(test, *stage, L"scene bench")) return 1;

  const MediaArchive media = LoadSceneMedia();
  // RarList takes a pointer to an archive it may change, and `media` is const, so it gets a copy
  // of the descriptor.
  MemoryArchive listed = media.archive;
  RarEntry* list = nullptr;
  RarList(&listed, &list);
  struct File {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<File> files;
  // The clock starts after the listing and after LoadSceneMedia, so the archive figure holds the
  // extraction, the copying into `files` and the freeing of the list.
  double start = NowMs();
  for (RarEntry* e = list; e; e = e->next) {
    // The extracted file lives only as long as this if statement, so its bytes are copied. An
    // entry that cannot be read is left out, and the file count printed later leaves it out too.
    if (const MediaFile file = media.Read(e->name))
      files.push_back({e->name, std::vector<uint8_t>(file.data(), file.data() + file.size())});
  }
  RarFreeList(list);
  const double archiveMs = NowMs() - start;

  double textureMs = 0, jpegTextureMs = 0, decodeMs = 0, modelMs = 0;
  int pictures = 0, models = 0;
  for (const File& f : files) {
    if (EndsWith(f.name, ".jpg") || EndsWith(f.name, ".bmp") || EndsWith(f.name, ".tga")) {
      start = NowMs();
      stage->textures.LoadTextureFromMemory(f.bytes.data(), f.bytes.size(), f.name.c_str(), "", false);
      // Taken once and added to both sums, so textureMs includes the JPEGs and jpegTextureMs
      // covers exactly the files that libjpeg decodes below.
      const double made = NowMs() - start;
      textureMs += made;
      ++pictures;
      if (EndsWith(f.name, ".jpg")) {
        jpegTextureMs += made;
        std::vector<uint8_t> rgb;
        start = NowMs();
        DecodeWithLibjpeg(f.bytes, &rgb);
        decodeMs += NowMs() - start;
      }
    } else if (EndsWith(f.name, ".emd")) {
      EmdModel model;
      // LoadEmd takes over the buffer it is given, so the model gets a heap copy that is not freed
      // here. Allocation and copying come before the clock starts and stay out of modelMs, as does
      // the model's destruction at the end of the block.
      uint8_t* image = static_cast<uint8_t*>(std::malloc(f.bytes.size()));
      std::memcpy(image, f.bytes.data(), f.bytes.size());
      start = NowMs();
      model.LoadEmd(stage->context, f.name.c_str(), image, static_cast<uint32_t>(f.bytes.size()));
      modelMs += NowMs() - start;
      ++models;
    }
  }

  ClockSceneCore scene;
  const LocalTime noon{2026, 6, 1, 12, 0, 0};
  // The archive is already in memory here, so reading it in is not part of the load time.
  start = NowMs();
  scene.LoadScene(stage->context, media, noon, test.format(), D3DFMT_D16);
  const double loadMs = NowMs() - start;
  start = NowMs();
  scene.FrameMove(stage->context, 20.0f, noon);
  scene.Render(stage->context, nullptr);
  const double firstFrameMs = NowMs() - start;

  std::printf("archive reading: %.1f ms (%zu files)\n", archiveMs, files.size());
  std::printf(
      "texture creation: %.1f ms (%d pictures); JPEGs %.1f ms against libjpeg's decode %.1f ms: %.2fx\n",
      textureMs, pictures, jpegTextureMs, decodeMs, decodeMs > 0 ? jpegTextureMs / decodeMs : 0.0);
  std::printf("model loading: %.1f ms (%d models)\n", modelMs, models);
  std::printf("scene load: %.1f ms; first frame %.1f ms\n", loadMs, firstFrameMs);

  // The counters add up over every draw on the device, so they are cleared to count this one
  // frame. It runs after the first frame, whose one-time costs are reported apart, and its own
  // time is not measured.
  device.draws = device.triangles = 0;
  scene.FrameMove(stage->context, 20.0f, noon);
  scene.Render(stage->context, nullptr);
  const long triangles = device.triangles, draws = device.draws;
  start = NowMs();
  for (int i = 0; i < frames; ++i) {
    scene.FrameMove(stage->context, 20.0f, noon);
    scene.Render(stage->context, nullptr);
  }
  const double sceneFrameMs = (NowMs() - start) / frames;

  // The synthetic frame: as many small lit, textured, reflecting triangles in one buffer, spread
  // over the view as the clock's are.
  ItemHandle synthetic = -1;
  // Three vertices per triangle, because the draw below uses no index buffer and no corners are
  // shared.
  stage->buffers.CreatePooledVertexBuffer(&synthetic, kFvfModelVertex, static_cast<int>(3 * triangles));
  ModelVertex* v = static_cast<ModelVertex*>(stage->buffers.LockPooledVertexBuffer(synthetic));
  if (v) {
    for (long t = 0; t < triangles; ++t) {
      // The triangles fill a grid of 200 columns and 200 rows: t = 450 is column 50 of row 2, so x
      // = -50 and z = -108.2. From t = 40000 on they start over at the first cell.
      const float x = -100.0f + 200.0f * static_cast<float>(t % 200) / 200.0f;
      const float z = -110.0f + 180.0f * static_cast<float>(t / 200 % 200) / 200.0f;
      // Seen from above the corners run clockwise, which is the front side under Direct3D's
      // counter-clockwise culling. At 1.2 units a side they reach a little past their cell of 1 by
      // 0.9.
      const float corner[3][2] = {{0, 0}, {0, 1.2f}, {1.2f, 0}};
      for (int k = 0; k < 3; ++k) {
        ModelVertex& out = v[3 * t + k];
        // Locked memory holds no defined values, so the fields not set below are cleared first.
        out = ModelVertex{};
        out.x = x + corner[k][0];
        out.y = 2.0f;
        out.z = z + corner[k][1];
        out.ny = 1;
        out.diffuse = 0xFFFFFFFFu;
        out.u0 = corner[k][0];
        out.v0 = corner[k][1];
      }
    }
    stage->buffers.UnlockPooledVertexBuffer(synthetic);
  }
  // The conditional yields a temporary TextureRef, empty when the digit 1 has no materials;
  // binding it to a const reference keeps it alive to the end of main.
  const TextureRef& picture = scene.clock.DigitModels[1].materials.empty()
                                  ? TextureRef()
                                  : scene.clock.DigitModels[1].materials[0].texture;
  start = NowMs();
  for (int i = 0; i < frames; ++i) {
    device.BeginScene();
    device.Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f);
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::Lighting, 1);
    // Stage 1 adds the sphere map, looked up by the camera-space normal, as the clock's own pass
    // does. Both states are put back after the draw.
    device.SetTextureStageState(1, StageState::ColorOp, kTopAddSmooth);
    device.SetTextureStageState(1, StageState::TexCoordIndex, kTexCoordCameraSpaceNormal);
    stage->textures.BindTexture(0, picture);
    stage->textures.BindTexture(1, scene.clock.sphereMap);
    stage->buffers.BindPooledVertexBuffer(0, synthetic);
    // This draw also raises the device's counters, but `triangles` was copied out before, so the
    // size of the draw stays the same.
    device.DrawPrimitive(PrimitiveType::TriangleList, 0, static_cast<int>(triangles));
    device.SetTextureStageState(1, StageState::ColorOp, kTopModulate);
    device.SetTextureStageState(1, StageState::TexCoordIndex, 0);
    device.EndScene();
    device.Present();
  }
  const double syntheticMs = (NowMs() - start) / frames;
  std::printf("scene frame: %.2f ms (%ld triangles in %ld draws); synthetic frame %.2f ms: %.2fx\n",
              sceneFrameMs, triangles, draws, syntheticMs,
              syntheticMs > 0 ? sceneFrameMs / syntheticMs : 0.0);
  // Releasing needs the stage's context, so it has to come before the stage is deleted.
  scene.ReleaseScene(stage->context);
  delete stage;
  return 0;
}
