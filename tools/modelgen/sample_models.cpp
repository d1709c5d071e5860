/*
 * Builds small models and animations in memory with MeshBuilder, and uncompressed pictures byte by
 * byte, all determined by the arguments alone. A model and its animation fit together by position:
 * entry i of the animation's bones moves bone i of the model, so neither order can change alone.
 * Texture names are just stored, and no picture is opened for them.
 */
#include "sample_models.h"

#include <cmath>

namespace {

// Adds to the mesh's current group, so Group must have been called. The corners run bottom left,
// top left, top right, bottom right, with texture v 0 at the top; the two faces share the diagonal
// from a to c. A second call continues the numbering at vertex 4.
void AddQuad(MeshBuilder& mesh, float left, float right) {
  const D3DXVECTOR3 n(0, 0, -1);
  const int a = mesh.Vertex(left, -1, 5, n, {{0, 1}});
  const int b = mesh.Vertex(left, 1, 5, n, {{0, 0}});
  const int c = mesh.Vertex(right, 1, 5, n, {{1, 0}});
  const int d = mesh.Vertex(right, -1, 5, n, {{1, 1}});
  mesh.Face(a, b, c);
  mesh.Face(a, c, d);
}

// Low byte first. Bits above the sixteenth are dropped, which lets PutU32 pass its whole value for
// the low half: 0x11223344 is stored as 44 33 22 11.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  PutU16(out, at, v);
  PutU16(out, at + 2, v >> 16);
}

D3DXQUATERNION TurnY(float degrees) {
  // A quaternion holds half the angle, here in radians: 90 degrees gives about (0, 0.707, 0,
  // 0.707).
  const float half = degrees * 0.5f * 0.017453292f;
  return D3DXQUATERNION(0, std::sin(half), 0, std::cos(half));
}

}  // namespace

EmdFile TwoQuadModel(const char* opaque, const char* blended) {
  EmdFile file;
  file.materials = {MakeMaterial(opaque), MakeMaterial(blended)};
  MeshBuilder mesh("quads");
  mesh.Group(0, 1);
  AddQuad(mesh, -3, -0.5f);
  mesh.Group(1, 1);
  AddQuad(mesh, 0.5f, 3);
  file.meshes.push_back(mesh.Build());
  return file;
}

EmdFile TwoBoneModel() {
  EmdFile file;
  file.bones = {MakeBone("root", -1), MakeBone("tip", 0)};
  MeshBuilder mesh("arm");
  const D3DXVECTOR3 n(0, 0, -1);
  const int a = mesh.Vertex(1, 0, 0, n);
  const int b = mesh.Vertex(0, 2, 0, n);
  const int c = mesh.Vertex(0, 0, 3, n);
  mesh.Bind(a, 0, D3DXVECTOR3(1, 0, 0));
  mesh.Bind(b, 0, D3DXVECTOR3(0, 2, 0));
  mesh.Bind(c, 1, D3DXVECTOR3(0, 0, 3));
  // No channels, because the vertices above were made without texture coordinates.
  mesh.Group(-1, 0);
  mesh.Face(a, b, c);
  file.meshes.push_back(mesh.Build());
  return file;
}

EsaAnimation TwoBoneAnimation() {
  EsaAnimation animation;
  animation.length = 200;
  animation.keyStep = 100;
  BoneKeys root, tip;
  root.positions = {{0, 0, 0, 0}, {100, 10, 0, 0}, {200, 0, 0, 0}};
  root.rotations = {{0, TurnY(0)}, {100, TurnY(90)}, {200, TurnY(0)}};
  tip.positions = {{0, 0, 5, 0}, {100, 0, 5, 0}, {200, 0, 5, 0}};
  tip.rotations = {{0, TurnY(0)}, {100, TurnY(0)}, {200, TurnY(0)}};
  animation.bones = {root, tip};
  return animation;
}

EmdFile GridModel(int side) {
  EmdFile file;
  file.materials = {MakeMaterial("grid.jpg")};
  file.bones = {MakeBone("left", -1), MakeBone("middle", 0), MakeBone("right", 1)};
  MeshBuilder mesh("grid");
  const D3DXVECTOR3 n(0, 1, 0);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const float x = static_cast<float>(column), z = static_cast<float>(row);
      // Dividing by side rather than side - 1 keeps the coordinates below 1: with side 4 they end
      // at 0.75.
      const int v = mesh.Vertex(x, 0, z, n, {{x / side, z / side}});
      // Multiplying before the whole-number division spreads the columns over bones 0 to 2: side 4
      // gives 0, 0, 1, 2.
      mesh.Bind(v, column * 3 / side, D3DXVECTOR3(x, 0, z));
    }
  }
  mesh.Group(0, 1);
  for (int row = 0; row + 1 < side; ++row) {
    for (int column = 0; column + 1 < side; ++column) {
      // Vertices were added row by row, so v + side is the same column one row on. With side 4,
      // row 1 and column 2 give v = 6 and the faces 6, 10, 11 and 6, 11, 7. A side below 2 gives
      // no faces.
      const int v = row * side + column;
      mesh.Face(v, v + side, v + side + 1);
      mesh.Face(v, v + side + 1, v + 1);
    }
  }
  file.meshes.push_back(mesh.Build());
  return file;
}

EsaAnimation GridAnimation() {
  EsaAnimation animation;
  animation.length = 1000;
  animation.keyStep = 100;
  // Each bone moves at its own rate: bone 2 rises 2 and turns 27 degrees per key, ending at 20 and
  // 270 degrees, while bone 0 stays in place and turns 90.
  for (int bone = 0; bone < 3; ++bone) {
    BoneKeys keys;
    for (int k = 0; k <= 10; ++k) {
      keys.positions.push_back({k * 100, 0, static_cast<float>(bone * k), 0});
      keys.rotations.push_back({k * 100, TurnY(static_cast<float>(k * 9 * (bone + 1)))});
    }
    animation.bones.push_back(keys);
  }
  return animation;
}

std::vector<uint8_t> SolidBmp(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  // Rows are padded to a multiple of four bytes: width 3 needs 9 and takes 12, width 8 takes 24.
  // The padding stays zero.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out(54 + pixelBytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<uint32_t>(out.size()));
  PutU32(out, 10, 54);
  PutU32(out, 14, 40);
  PutU32(out, 18, static_cast<uint32_t>(width));
  PutU32(out, 22, static_cast<uint32_t>(height));
  PutU16(out, 26, 1);
  PutU16(out, 28, 24);
  PutU32(out, 34, pixelBytes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + y * rowBytes + x * 3;
      out[at] = b;
      out[at + 1] = g;
      out[at + 2] = r;
    }
  }
  return out;
}

std::vector<uint8_t> SolidTga(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  PutU16(out, 12, static_cast<uint32_t>(width));
  PutU16(out, 14, static_cast<uint32_t>(height));
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, rows bottom-up
  // Blue comes first here as in the BMP, but rows have no padding.
  for (int i = 0; i < width * height; ++i) out.insert(out.end(), {b, g, r, a});
  return out;
}
