/*
 * Turns the control points of up to 25 rivers into vertex buffers, draws them and lets an editor
 * reshape them. CreateRiverShader comes first because it empties the set; LoadRivers then fills
 * the paths, and RebuildRivers must run before DrawRivers has anything to show. Loading and
 * editing only change the paths and set rebuildCountdown to 2; the following RebuildRivers calls
 * hand the points to BuildRiverPath. Each build also copies points to working, where the markers
 * and the click test read them, so that the editor agrees with the curve last built.
 */
#include "river_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "geometry.h"
#include "media_archive.h"
#include "shader_media.h"
#include "texture_stages.h"
#include "vertex_records.h"
#include "whole_file.h"

namespace {

const char kTextureFolder[] = "Texture\\";
constexpr int kRibbonSamples = 54;    // cross-sections a segment adds
constexpr int kCurveSamples = 50;     // curve points of the editor display per segment
constexpr int kDisplayVertices = 58;  // room per segment: the control polygon and the curve
constexpr float kPickBox = 2;         // clip-space units around a point that a click hits
// Mouse and wheel input are multiplied by these before they reach a point: a mouse delta of 10
// moves it 2.5 units, a wheel value of 120 widens it by 0.6.
constexpr float kMouseScale = 0.25f, kWheelScale = 0.005f, kMinimumWidth = 0.1f;
constexpr uint32_t kYellow = 0xFFFFFF00, kMagenta = 0xFFFF00FF, kCyan = 0xFF00FFFF, kGreen = 0xFF00FF00;

// Stream 0: position, normal, colour, texture coordinates in registers 0, 3, 5 and 7.
const uint32_t kRiverDeclaration[] = {VsdStream(0),
                                      VsdRegister(0, kVsdtFloat3),
                                      VsdRegister(3, kVsdtFloat3),
                                      VsdRegister(5, kVsdtColor),
                                      VsdRegister(7, kVsdtFloat2),
                                      kVsdEnd};

D3DXVECTOR3 Position(const RiverPoint& p) {
  return D3DXVECTOR3(p.x, p.y, p.z);
}

bool IsThroughPoint(int index) {
  return index % 3 == 0;
}

// D3DX matrices act on row vectors, so the product runs world, view, projection from left to
// right. Drawing and picking both use this function, which keeps the click boxes in line with the
// picture.
D3DXMATRIX WorldViewProjection(RenderDevice& device) {
  D3DXMATRIX transform;
  const D3DXMATRIX world = device.GetTransform(TransformType::World);
  const D3DXMATRIX view = device.GetTransform(TransformType::View);
  const D3DXMATRIX projection = device.GetTransform(TransformType::Projection);
  D3DXMatrixMultiply(&transform, &world, &view);
  D3DXMatrixMultiply(&transform, &transform, &projection);
  return transform;
}

}  // namespace

RiverSet::~RiverSet() {
  marker.DestroyModel();
}

std::vector<uint8_t> RiverSet::RiverFileBytes() const {
  // A RiverFile takes about 63 KB (25 paths of 150 points at 16 bytes each, plus names), so it is
  // kept on the heap.
  auto file = std::make_unique<RiverFile>();
  file->pathCount = pathCount;
  for (int i = 0; i < pathCount; ++i) {
    const RiverPath& path = paths[i];
    RiverFilePath& out = file->paths[i];
    out.pointCount = path.pointCount;
    // The copy takes all 128 bytes whatever the name's length, so texture.name must be at least
    // that large.
    std::memcpy(out.textureName, path.texture.name, sizeof out.textureName);
    out.textureLength = path.textureLength;
    out.closed = path.closed;
    std::copy(path.points, path.points + path.pointCount, out.points);
  }
  return WriteRiverFile(*file);
}

int32_t RiverSet::SaveRivers(const char* fileName) const {
  const std::vector<uint8_t> bytes = RiverFileBytes();
  return WriteWholeFile(fileName, bytes.data(), bytes.size()) ? kD3dOk : kErrFail;
}

int32_t RiverSet::LoadRivers(SceneContext& context, const char* fileName, const uint8_t* bytes,
                             size_t byteCount, const MediaArchive& media) {
  std::vector<uint8_t> whole;
  if (!bytes) {
    if (!ReadWholeFile(fileName, &whole)) return kErrFail;
    bytes = whole.data();
    byteCount = whole.size();
  }
  // Reading goes into a separate RiverFile, because ReadRiverFile may fail halfway; the set is
  // changed only after the whole file has been accepted.
  auto file = std::make_unique<RiverFile>();
  if (!ReadRiverFile(bytes, byteCount, file.get())) return kErrFail;
  pathCount = file->pathCount;
  for (int i = 0; i < pathCount; ++i) {
    const RiverFilePath& read = file->paths[i];
    RiverPath& path = paths[i];
    // Starting from a fresh RiverPath clears the selected point and sets crossSections to 0, so
    // the path is not drawn as water until it is built.
    path = RiverPath();
    path.pointCount = read.pointCount;
    path.closed = read.closed;
    path.textureLength = read.textureLength;
    std::copy(read.points, read.points + read.pointCount, path.points);
    // Neighbouring segments share a through point, so n segments need 3n + 1 points: 7 points give
    // 2 segments. Points left over belong to no segment; 6 points give 1 segment from points 0 to
    // 3.
    path.segmentCount = path.pointCount > 0 ? (path.pointCount - 1) / 3 : 0;
    CopyTextureName(path.texture.name, read.textureName);
    CopyTextureName(path.texture.folder, kTextureFolder);
    context.textures.LoadTextureFromArchive(media, kTextureFolder, read.textureName, &path.texture);
  }
  selectedPath = pathCount > 0 ? 0 : -1;
  rebuildCountdown = 2;
  return kD3dOk;
}

void RiverSet::CreateRiverShader(RenderDevice& device, const MediaArchive& media) {
  rebuildCountdown = 2;
  selectedPath = -1;
  pathCount = 0;
  stepsPerSegment = kRiverStepsPerSegment;
  editing = 0;
  shader.Attach(device, CreateShaderFromMedia(device, media, "shaders\\River.vsh", kRiverDeclaration));
}

void RiverSet::RebuildRivers(SceneContext& context) {
  // Loading, moving a point and changing a width each put the countdown back to 2, so two calls
  // rebuild every path and later calls cost nothing until the next change.
  if (rebuildCountdown <= 0) return;
  for (int i = 0; i < pathCount; ++i) BuildRiverPath(context, i);
  --rebuildCountdown;
}

void RiverSet::BuildRiverPath(SceneContext& context, int index) {
  if (index < 0 || index >= pathCount) return;
  BufferPool& buffers = context.buffers;
  RiverPath& path = paths[index];
  // Cleared before the early returns, so a path that cannot be built is skipped by
  // DrawRiverSurfaces instead of being drawn with an old count.
  path.crossSections = 0;
  const int segments = path.segmentCount;
  if (path.pointCount < 2 || segments < 1) return;
  // stepsPerSegment sets only the room, 6 * 55 = 330 vertices per segment by default. The loop
  // below writes 2 * 54 = 108 per segment whatever its value, so it must not fall below 18.
  if (buffers.CreatePooledVertexBuffer(&path.ribbon, kFvfLitVertex, 6 * stepsPerSegment * segments) != 0 ||
      buffers.CreatePooledVertexBuffer(&path.display, kFvfLitVertex, kDisplayVertices * segments) != 0)
    return;
  auto* ribbon = static_cast<LitVertex*>(buffers.LockPooledVertexBuffer(path.ribbon));
  auto* display = static_cast<LitVertex*>(buffers.LockPooledVertexBuffer(path.display));
  float travelled = 0;
  for (int k = 0; k < segments && ribbon && display; ++k) {
    D3DXVECTOR3 control[4];
    for (int i = 0; i < 4; ++i) {
      path.working[3 * k + i] = path.points[3 * k + i];
      control[i] = Position(path.points[3 * k + i]);
    }
    LitVertex* line = display + kDisplayVertices * k;
    for (int i = 0; i < 4; ++i)
      *line++ = LitVertex(control[i].x, control[i].y, control[i].z, 0, 1, 0, 0, 0, kYellow);
    for (int j = 0; j < kCurveSamples; ++j) {
      D3DXVECTOR3 p;
      // Dividing by 49 makes the samples include both ends: j = 0 gives 0 and j = 49 gives 1.
      BezierPoint(&p, static_cast<float>(j) / (kCurveSamples - 1), control);
      *line++ = LitVertex(p.x, p.y, p.z, 0, 1, 0, 0, 0, kYellow);
    }
    const float startWidth = path.points[3 * k].width, endWidth = path.points[3 * k + 3].width;
    // Only the last segment of an open river fades out. Its alpha is 127 halfway, at j = 27, and 0
    // at j = 54; a closed river stays opaque all round.
    const bool fades = !path.closed && k == segments - 1;
    D3DXVECTOR3 previous = control[0];
    // Starting at 1 gives each section a previous point to take its direction from, and keeps a
    // through point shared by two segments from getting two sections.
    for (int j = 1; j <= kRibbonSamples; ++j) {
      const float along = static_cast<float>(j) / kRibbonSamples;
      D3DXVECTOR3 p;
      // The curve parameter falls from 53/54 to 0 while along rises from 1/54 to 1; along is what
      // blends the width and the fade from point 3k to point 3k + 3.
      BezierPoint(&p, 1 - along, control);
      const D3DXVECTOR3 step = previous - p;
      // The distance carries on across segments, so the texture does not restart at a through
      // point. With a textureLength of 20, a distance of 30 gives v = 1.5.
      travelled += VectorLength(step);
      const float heading = std::atan2(step.z, step.x);
      const float width = startWidth + (endWidth - startWidth) * along;
      const uint32_t alpha = fades ? static_cast<uint32_t>(255 * (1 - along)) : 255;
      const uint32_t colour = alpha << 24 | 0xFFFFFF;
      const float v = path.textureLength > 0 ? travelled / path.textureLength : 0;
      // A quarter turn to either side of the heading in the xz plane gives the two banks. Both
      // keep the height of p, so the ribbon is level across, and each lies width away from the
      // centre, making the water twice width wide.
      const float sides[2] = {heading + 1.5707964f, heading - 1.5707964f};
      for (int side = 0; side < 2; ++side)
        *ribbon++ = LitVertex(p.x + std::cos(sides[side]) * width, p.y, p.z + std::sin(sides[side]) * width,
                              0, 1, 0, side == 0 ? 1.0f : 0.0f, v, colour);
      ++path.crossSections;
      previous = p;
    }
  }
  // Covers a last point that lies beyond the final segment: with 5 points the loop copies points 0
  // to 3 and this line adds point 4.
  if (path.pointCount > 0) path.working[path.pointCount - 1] = path.points[path.pointCount - 1];
  buffers.UnlockPooledVertexBuffer(path.ribbon);
  buffers.UnlockPooledVertexBuffer(path.display);
}

void RiverSet::DrawRiverSurfaces(SceneContext& context, float time) {
  RenderDevice& device = context.device;
  device.SetRenderState(RenderState::Lighting, 0);
  // Water is blended over what is already drawn and is still depth tested, but writes no depth, so
  // it does not hide things drawn later behind it.
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
  device.SetRenderState(RenderState::AlphaTestEnable, 1);
  device.SetRenderState(RenderState::AlphaRef, 0);
  ModulateStageAlpha(device, 0);
  // Cosine series, angle wrapping, wave frequencies and heights.
  const float constants[4][4] = {{1, -0.5f, 0.041f, -0.001388f},
                                 {3.14159265f, 0.15915494f, 6.2831853f, 10.05f},
                                 {5, 1, 2, 0.75f},
                                 {0.25f, 0.25f, 7, 0.75f}};
  device.SetVertexShaderConstant(20, constants, 4);
  const float clock[4] = {time, 0, 0, 0};
  device.SetVertexShaderConstant(1, clock, 1);
  // The shader's position transform, in four registers, transposed.
  D3DXMATRIX transposed;
  const D3DXMATRIX transform = WorldViewProjection(device);
  D3DXMatrixTranspose(&transposed, &transform);
  device.SetVertexShaderConstant(4, &transposed, 4);
  for (int i = 0; i < pathCount; ++i) {
    const RiverPath& path = paths[i];
    if (path.pointCount <= 1 || path.crossSections < 2 || !shader) continue;
    context.textures.BindTexture(0, path.texture);
    context.buffers.BindPooledVertexBuffer(0, path.ribbon);
    device.SetVertexShader(shader.get());
    // A strip of n vertices makes n - 2 triangles and each section has two vertices: one segment
    // gives 54 sections, 108 vertices and 106 triangles.
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2 * path.crossSections - 2);
  }
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  // DestBlend is left at one, and SrcBlend and AlphaRef keep the values set above, so later
  // drawing that blends must set its own factors.
  device.SetRenderState(RenderState::DestBlend, kBlendOne);
}

void RiverSet::DrawRivers(SceneContext& context, float time) {
  DrawRiverSurfaces(context, time);
  RenderDevice& device = context.device;
  if (!editing || selectedPath < 0 || selectedPath >= pathCount) return;
  const RiverPath& path = paths[selectedPath];
  if (path.segmentCount < 1) return;
  // With the depth test off, the curve shows through water and scenery; it is switched on again
  // before the markers are drawn.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetTexture(0, nullptr);
  context.buffers.BindPooledVertexBuffer(0, path.display);
  device.SetVertexShader(kFvfLitVertex);
  device.DrawPrimitive(PrimitiveType::LineStrip, 0, kDisplayVertices * path.segmentCount - 1);
  device.SetRenderState(RenderState::ZEnable, 1);
  // The last point of a closed path is its first.
  const int markers = path.closed ? path.pointCount - 1 : path.pointCount;
  for (int k = 0; k < markers; ++k) {
    const uint32_t colour = k == path.selectedPoint ? kMagenta : IsThroughPoint(k) ? kGreen : kCyan;
    // The ambient render state carries the marker's colour, and it keeps the colour of the last
    // marker after the loop.
    device.SetRenderState(RenderState::Ambient, colour);
    const RiverPoint& p = path.working[k];
    marker.highlightedAxis = markerHighlight;
    marker.SetModelPosition(p.x, p.y, p.z);
    marker.RenderModel(context);
  }
}

void RiverSet::RiverEditInput(RenderDevice& device, float mouseDx, float mouseDy, float wheel, bool pick,
                              float x, float y) {
  if (!editing || selectedPath < 0 || selectedPath >= pathCount) return;
  RiverPath& path = paths[selectedPath];
  if (path.selectedPoint >= 0) {
    const float along = mouseDx * kMouseScale, up = mouseDy * kMouseScale;
    // Sideways mouse movement drives both x and z, so with both switches on the point moves
    // diagonally. The move comes before the pick, so a newly clicked point starts to move only on
    // the next call.
    MoveRiverPoint(moveX ? along : 0, moveY ? up : 0, moveZ ? along : 0);
    if (changeWidth) ChangeRiverWidth(wheel * kWheelScale);
  }
  if (!pick) return;
  const D3DXMATRIX transform = WorldViewProjection(device);
  const ViewportRecord viewport = device.GetViewport();
  const auto pixelX = [&](float clip) { return viewport.x + (clip + 1) * 0.5f * viewport.width; };
  const auto pixelY = [&](float clip) { return viewport.y + (1 - clip) * 0.5f * viewport.height; };
  for (int k = 0; k < path.pointCount; ++k) {
    const D3DXVECTOR3 p = Position(path.working[k]);
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, &p, &transform);
    // Points at or behind the eye plane have no usable screen position; dividing by their w would
    // mirror them or divide by zero.
    if (h.w <= 0) continue;
    // The box is added before the division by w, so it shrinks with distance like the scene. At w
    // = 10 it reaches 0.2 to each side, which is 80 pixels in a viewport 800 wide.
    const float left = pixelX((h.x - kPickBox) / h.w), right = pixelX((h.x + kPickBox) / h.w);
    const float top = pixelY((h.y + kPickBox) / h.w), bottom = pixelY((h.y - kPickBox) / h.w);
    if (x >= left && x <= right && y >= top && y <= bottom) {
      // The first hit in index order wins, not the nearest to the cursor or the eye.
      path.selectedPoint = k;
      return;
    }
  }
}

void RiverSet::MoveRiverPoint(float dx, float dy, float dz) {
  if (selectedPath < 0 || selectedPath >= pathCount) return;
  RiverPath& path = paths[selectedPath];
  const int k = path.selectedPoint;
  if (k < 0 || k >= path.pointCount) return;
  const auto move = [&](int i) {
    if (i < 0 || i >= path.pointCount) return;
    path.points[i].x += dx;
    path.points[i].y += dy;
    path.points[i].z += dz;
  };
  move(k);
  if (IsThroughPoint(k)) {
    move(k - 1);
    move(k + 1);
  } else {
    // The twin handle keeps its length and turns to lie straight across the through point.
    const int through = k % 3 == 1 ? k - 1 : k + 1;
    // Handle 4 belongs to through point 3 and has twin 2; handle 2 has the same through point and
    // twin 4. Handle 1 gets twin -1 and so has none. For a handle before its through point the
    // twin has the higher index, so the range test on twin covers through as well.
    const int twin = k % 3 == 1 ? k - 2 : k + 2;
    if (twin >= 0 && twin < path.pointCount) {
      const D3DXVECTOR3 centre = Position(path.points[through]);
      const D3DXVECTOR3 away = centre - Position(path.points[k]);
      const D3DXVECTOR3 oldTwin = Position(path.points[twin]) - centre;
      const float awayLength = VectorLength(away), twinLength = VectorLength(oldTwin);
      // A handle lying exactly on its through point gives no direction, so the twin stays put and
      // the division by zero is avoided. Otherwise, with the through point at the origin, a handle
      // at (3, 0, 0) and a twin of length 2, the twin lands at (-2, 0, 0).
      if (awayLength > 0) {
        const D3DXVECTOR3 turned = centre + away * (twinLength / awayLength);
        path.points[twin].x = turned.x;
        path.points[twin].y = turned.y;
        path.points[twin].z = turned.z;
      }
    }
  }
  rebuildCountdown = 2;
}

void RiverSet::ChangeRiverWidth(float delta) {
  if (selectedPath < 0 || selectedPath >= pathCount) return;
  RiverPath& path = paths[selectedPath];
  const int k = path.selectedPoint;
  // Handles are turned away because BuildRiverPath reads widths only at points 3k and 3k + 3.
  if (k < 0 || k >= path.pointCount || !IsThroughPoint(k)) return;
  path.points[k].width += delta;
  // The floor keeps the two banks apart and on their own sides: a width of 0.5 changed by -0.6
  // becomes 0.1, not -0.1.
  if (path.points[k].width < kMinimumWidth) path.points[k].width = kMinimumWidth;
  rebuildCountdown = 2;
}
