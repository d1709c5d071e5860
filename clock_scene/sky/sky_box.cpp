/*
 * Draws the sky as two picture sets laid over each other on one 36-vertex box, the cross-fade
 * carried by the alpha in its vertices. ReadSkyList fills the names, LoadSkyTextures then turns
 * those names into textures, and CreateDeviceObjects makes the shared buffer, so all three come
 * before a useful Render. Faces are stored in drawing order while pictures are stored by reference
 * number, and kSkyFaceReference maps one to the other wherever both meet.
 */
#include "sky_box.h"

#include <cstdio>
#include <cstring>

#include "media_archive.h"

namespace {

constexpr float kE0 = 0.0025f, kE1 = 0.9975f;
constexpr float kX = 1000, kY = 750, kZ = 1000;

struct FaceCorner {
  float x, y, z, u, v;
};

// Each face's six corners in drawing order, with its normal; the faces look inward.
struct Face {
  float nx, ny, nz;
  FaceCorner corners[6];
};

// The order is z = +1000, z = -1000, x = -1000, x = +1000, ceiling, floor, and must match
// kSkyFaceReference. Seen from inside with x right, y up and z ahead, both triangles of a face run
// clockwise; swapping two corners would turn a triangle the other way for back-face culling.
const Face kFaces[kSkyFaceCount] = {
    {0,
     0,
     -1,
     {{-kX, -kY, kZ, kE1, kE1},
      {-kX, kY, kZ, kE1, kE0},
      {kX, kY, kZ, kE0, kE0},
      {kX, kY, kZ, kE0, kE0},
      {kX, -kY, kZ, kE0, kE1},
      {-kX, -kY, kZ, kE1, kE1}}},
    {0,
     0,
     1,
     {{-kX, kY, -kZ, kE0, kE0},
      {-kX, -kY, -kZ, kE0, kE1},
      {kX, kY, -kZ, kE1, kE0},
      {kX, -kY, -kZ, kE1, kE1},
      {kX, kY, -kZ, kE1, kE0},
      {-kX, -kY, -kZ, kE0, kE1}}},
    {1,
     0,
     0,
     {{-kX, -kY, -kZ, kE1, kE1},
      {-kX, kY, -kZ, kE1, kE0},
      {-kX, kY, kZ, kE0, kE0},
      {-kX, kY, kZ, kE0, kE0},
      {-kX, -kY, kZ, kE0, kE1},
      {-kX, -kY, -kZ, kE1, kE1}}},
    {-1,
     0,
     0,
     {{kX, kY, -kZ, kE0, kE0},
      {kX, -kY, -kZ, kE0, kE1},
      {kX, kY, kZ, kE1, kE0},
      {kX, kY, kZ, kE1, kE0},
      {kX, -kY, -kZ, kE0, kE1},
      {kX, -kY, kZ, kE1, kE1}}},
    {0,
     -1,
     0,
     {{-kX, kY, -kZ, kE0, kE0},
      {kX, kY, -kZ, kE0, kE1},
      {kX, kY, kZ, kE1, kE1},
      {kX, kY, kZ, kE1, kE1},
      {-kX, kY, kZ, kE1, kE0},
      {-kX, kY, -kZ, kE0, kE0}}},
    {0,
     -1,
     0,
     {{kX, -kY, -kZ, kE1, kE1},
      {-kX, -kY, -kZ, kE0, kE1},
      {kX, -kY, kZ, kE1, kE0},
      {kX, -kY, kZ, kE1, kE0},
      {-kX, -kY, -kZ, kE0, kE1},
      {-kX, -kY, kZ, kE0, kE0}}},
};

}  // namespace

const char* const kSkyPictureNames[kSkySetCount][kSkyFaceCount] = {
    {"mpcarentan_dn", "box_5_TRAIN", "box_12_TRAIN2", "box_34_TRAIN1", "box_12_TRAIN1", "box_34_TRAIN2"},
    {"mpcarentan_dn", "day_5", "day34_2", "day12_1", "day34_1", "day12_2"},
    {"mpcarentan_dn", "box_5_up", "box_12_2", "box_34_1", "box_12_1", "box_34_2"},
    {"mpcarentan_dn", "box_5_REG", "box_12_REG2", "box_34_REG1", "box_12_REG1", "box_34_REG2"},
};

// Both indices go straight into the table, so set must be 0 to 3 and reference 0 to 5. A path
// longer than the array is cut, still with its ending zero.
void SkyPicturePath(int set, int reference, char (&path)[kTextureNameSize]) {
  std::snprintf(path, sizeof path, "Texture/SkyBox/%s.jpg", kSkyPictureNames[set][reference]);
}

// With ZEnable off Direct3D writes no depth either, so later scenery covers the box at whatever
// distance it lies.
void SkyPassStates(RenderDevice& device) {
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::FogEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void SkyBlendStates(RenderDevice& device) {
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
}

void SkyBoxVertices(LitVertex out[kSkyBoxVertexCount]) {
  for (int k = 0; k < kSkyFaceCount; ++k) {
    const Face& face = kFaces[k];
    for (int i = 0; i < 6; ++i) {
      const FaceCorner& c = face.corners[i];
      out[6 * k + i] = LitVertex(c.x, c.y, c.z, face.nx, face.ny, face.nz, c.u, c.v, 0xFFFFFFFFu);
    }
  }
}

void SkyBox::CreateDeviceObjects(SceneContext& context) {
  BuildSkyBox(context);
}

void SkyBox::Render(SceneContext& context) {
  SkyPassStates(context.device);
  // Both passes share one buffer, so its alpha is rewritten between the draws. With blend 64 the
  // leading set is drawn unblended, then the next one weighs 64/255 and what is already there
  // 191/255, if the texture stage passes the vertex alpha on.
  SetSkyAlpha(context, 255 - blend);
  DrawSkyBox(context, leadingSet);
  SkyBlendStates(context.device);
  SetSkyAlpha(context, blend);
  DrawSkyBox(context, nextSet);
}

void SkyBox::BuildSkyBox(SceneContext& context) {
  LitVertex vertices[kSkyBoxVertexCount];
  SkyBoxVertices(vertices);
  if (context.buffers.CreatePooledVertexBuffer(&box, kFvfLitVertex, kSkyBoxVertexCount) != 0) return;
  context.buffers.FillPooledVertexBuffer(box, vertices, sizeof vertices);
}

void SkyBox::LoadSkyTextures(SceneContext& context, const MediaArchive& media) {
  for (int s = 0; s < setCount && s < kSkySetCount; ++s) {
    for (int reference : kSkyFaceReference) {
      TextureRef& ref = sets[s].references[reference];
      // The call reads the name while writing to the same reference, so it gets the name from a
      // copy.
      const TextureRef named = ref;
      context.textures.LoadTextureFromArchive(media, "", named.name, &ref);
    }
  }
}

void SkyBox::DrawSkyBox(SceneContext& context, int set) {
  // Leaving before the first device call keeps the view and bindings as they were.
  if (set < 0 || set >= setCount || set >= kSkySetCount) return;
  RenderDevice& device = context.device;
  // The box stays centred on the camera: the view keeps its turn and loses its move.
  const D3DXMATRIX view = device.GetTransform(TransformType::View);
  // Direct3D keeps the move in the fourth row, so the turn in the upper three rows stays whole.
  D3DXMATRIX centred = view;
  centred._41 = centred._42 = centred._43 = 0;
  centred._44 = 1;
  device.SetTransform(TransformType::View, centred);
  context.buffers.BindPooledVertexBuffer(0, box);
  for (int k = 0; k < kSkyFaceCount; ++k) {
    context.textures.BindTexture(0, sets[set].references[kSkyFaceReference[k]]);
    device.DrawPrimitive(PrimitiveType::TriangleList, 6 * k, 2);
  }
  device.SetTransform(TransformType::View, view);
}

void SkyBox::SetSkyAlpha(SceneContext& context, int alpha) {
  LitVertex* vertices = static_cast<LitVertex*>(context.buffers.LockPooledVertexBuffer(box));
  if (!vertices) return;
  const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  // The shifted alpha has 24 zero bits below it, so the sum cannot carry: 128 gives 0x80FFFFFF.
  // Without the clamp, 300 (0x12C) would lose its top bit and become 0x2C.
  const uint32_t colour = (a << 24) + 0xFFFFFFu;
  for (int i = 0; i < kSkyBoxVertexCount; ++i) vertices[i].diffuse = colour;
  context.buffers.UnlockPooledVertexBuffer(box);
}

int SkyBox::ReadSkyList(const uint8_t* bytes, size_t size) {
  if (!bytes || size < 4) return -1;
  int32_t count;
  std::memcpy(&count, bytes, 4);
  if (count < 0 || count > kSkySetCount) return -1;
  // Names gather here first, so a list that fails at its last name has changed nothing in the
  // members.
  SkyTextureSet read[kSkySetCount];
  size_t at = 4;
  for (int s = 0; s < count; ++s) {
    for (int reference : kSkyFaceReference) {
      const void* end = at < size ? std::memchr(bytes + at, 0, size - at) : nullptr;
      if (!end) return -1;
      const size_t length = static_cast<const uint8_t*>(end) - (bytes + at);
      // The limit leaves room for the ending zero, which the copy takes along as length + 1.
      if (length >= kTextureNameSize) return -1;
      std::memcpy(read[s].references[reference].name, bytes + at, length + 1);
      at += length + 1;
    }
  }
  setCount = count;
  // Whole references are replaced, texture slots included, so LoadSkyTextures has to run again
  // afterwards. Sets from count upwards keep their old contents, out of use.
  for (int s = 0; s < count; ++s) sets[s] = read[s];
  return 0;
}
