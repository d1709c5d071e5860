#include "placed_models.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "land_design.h"
#include "model_writer.h"
#include "noise.h"

using namespace layout;

namespace {

constexpr float kPi = 3.14159265f;

D3DXVECTOR3 Normalized(D3DXVECTOR3 v) {
  D3DXVec3Normalize(&v, &v);
  return v;
}

// A triangle whose front (clockwise as seen) faces along `outward`.
void Facing(MeshBuilder& mesh, const std::vector<D3DXVECTOR3>& at, int a, int b, int c,
            const D3DXVECTOR3& outward) {
  D3DXVECTOR3 ab = at[b] - at[a], ac = at[c] - at[a], n;
  D3DXVec3Cross(&n, &ab, &ac);
  if (D3DXVec3Dot(&n, &outward) >= 0)
    mesh.Face(a, b, c);
  else
    mesh.Face(a, c, b);
}

// 1 behind the dial, towards -z, where the fixed views from the front look over the hills: there
// the backdrop stays lower and farther, so that the sky shows above it; 0 from the sides round to
// the front. `angle` turns from +z towards +x.
float Behind(float angle) {
  return Smoothstep(0.3f, 0.85f, -std::cos(angle));
}

// Smooth normals of a grid of rows x columns vertices (row-major), columns closing on themselves.
std::vector<D3DXVECTOR3> RingNormals(const std::vector<D3DXVECTOR3>& p, int rows, int columns) {
  std::vector<D3DXVECTOR3> n(p.size(), D3DXVECTOR3(0, 0, 0));
  for (int k = 0; k + 1 < rows; ++k) {
    for (int i = 0; i < columns; ++i) {
      const int j = (i + 1) % columns;
      const int q[4] = {k * columns + i, k * columns + j, (k + 1) * columns + j, (k + 1) * columns + i};
      D3DXVECTOR3 d1 = p[q[2]] - p[q[0]], d2 = p[q[3]] - p[q[1]], face;
      D3DXVec3Cross(&face, &d1, &d2);
      if (face.y < 0) face = -face;
      for (int v : q) n[v] += face;
    }
  }
  for (D3DXVECTOR3& v : n) v = Normalized(v);
  return n;
}

PlacedModel Finish(EmdFile file) {
  PlacedModel model;
  D3DXVECTOR3 low, high;
  ModelBox(file, &low, &high);
  model.centre = (low + high) * 0.5f;
  model.height = high.y - low.y;
  model.file = std::move(file);
  return model;
}

// The outer ring of the terrain's vertices, going round, with the ring one cell inside it.
void TerrainRings(const TerrainGrid& g, std::vector<int>* edge, std::vector<int>* inside) {
  const int last = g.nX - 1;
  std::vector<std::pair<int, int>> cells;
  for (int c = 0; c < last; ++c) cells.emplace_back(c, 0);
  for (int r = 0; r < last; ++r) cells.emplace_back(last, r);
  for (int c = last; c > 0; --c) cells.emplace_back(c, last);
  for (int r = last; r > 0; --r) cells.emplace_back(0, r);
  for (const auto& cell : cells) {
    edge->push_back(cell.second * g.nX + cell.first);
    const int c = std::clamp(cell.first, 1, last - 1), r = std::clamp(cell.second, 1, last - 1);
    inside->push_back(r * g.nX + c);
  }
}

}  // namespace

void ModelBox(const EmdFile& file, D3DXVECTOR3* low, D3DXVECTOR3* high) {
  bool first = true;
  for (const ModelMesh& mesh : file.meshes) {
    for (const EmdVertex& v : mesh.vertices) {
      const D3DXVECTOR3 p(v.x, v.y, v.z);
      if (first) *low = *high = p;
      first = false;
      for (int a = 0; a < 3; ++a) {
        (*low)[a] = std::min((*low)[a], p[a]);
        (*high)[a] = std::max((*high)[a], p[a]);
      }
    }
  }
}

PlacedModel HillsSkirt(const TerrainGrid& g) {
  std::vector<int> edge, inside;
  TerrainRings(g, &edge, &inside);
  const int columns = static_cast<int>(edge.size());
  // The profile from the edge (t = 0) to the crest (t = 1) and a little way down behind it.
  const std::vector<float> steps = {-1,    0,     0.03f, 0.08f, 0.15f, 0.24f, 0.34f, 0.45f,
                                    0.56f, 0.67f, 0.77f, 0.86f, 0.93f, 1.0f,  1.08f, 1.18f};
  const int rows = static_cast<int>(steps.size());
  const float slope = std::tan(24.0f * kPi / 180);
  std::vector<D3DXVECTOR3> p(static_cast<size_t>(rows) * columns);
  std::vector<TexCoord> uv(p.size());
  for (int i = 0; i < columns; ++i) {
    const TerrainVertex& e = g.vertices[edge[i]];
    const D3DXVECTOR3 base(e.x, e.y, e.z);
    const D3DXVECTOR3 out = Normalized(D3DXVECTOR3(e.x, 0, e.z));
    const float angle = std::atan2(e.x, e.z);
    const float crest =
        kLowestHillCrest + (1 - 0.85f * Behind(angle)) *
                               (22 + 22 * Fbm(std::cos(angle) * 2.2f + 5, std::sin(angle) * 2.2f + 5, 77, 3) +
                                10 * std::sin(3 * angle + 1));
    const float run = std::max(140.0f, (crest - e.y) / slope) * (1 + 0.7f * Behind(angle));
    // The ground's own texture coordinates, unfolded outwards along the slope.
    const float u0 = 1 - (g.sizeZ / 2 - e.z) / (10 * g.cellZ), v0 = (e.x + g.sizeX / 2) / (10 * g.cellX);
    float along = 0;
    D3DXVECTOR3 previous = base;
    for (int k = 0; k < rows; ++k) {
      D3DXVECTOR3 q;
      if (steps[k] < 0) {
        const TerrainVertex& in = g.vertices[inside[i]];
        q = D3DXVECTOR3(in.x, in.y - 0.6f, in.z);
      } else {
        const float t = steps[k];
        const float rise = t <= 1 ? t * t * (3 - 2 * t) : 1 - 0.9f * (t - 1) * (t - 1) * 12;
        q = base + out * (run * t);
        q.y = e.y + (crest - e.y) * rise;
        // Folds in the slope, fading out towards the edge and the crest.
        q.y += 9 * std::sin(kPi * std::min(t, 1.0f)) * Fbm(q.x / 60, q.z / 60, 91, 2);
        if (k > 1) {
          const D3DXVECTOR3 step = q - previous;
          along += D3DXVec3Length(&step);
        }
        previous = q;
      }
      p[k * columns + i] = q;
      const float s = steps[k] < 0 ? 0 : along;
      uv[k * columns + i] = TexCoord{u0 + out.z * s / (10 * g.cellZ), v0 + out.x * s / (10 * g.cellX)};
    }
  }
  std::vector<D3DXVECTOR3> n = RingNormals(p, rows, columns);
  // Where the skirt leaves the terrain it shades as the terrain does.
  for (int i = 0; i < columns; ++i) {
    const int c = edge[i] % g.nX, r = edge[i] / g.nX;
    g.TerrainNormal(c, r, &n[columns + i].x, &n[columns + i].y, &n[columns + i].z);
  }
  EmdFile file;
  file.materials = {MakeMaterial(kHillsTexture)};
  MeshBuilder mesh("hills");
  for (size_t v = 0; v < p.size(); ++v) mesh.Vertex(p[v].x, p[v].y, p[v].z, n[v], {uv[v]});
  mesh.Group(0, 1);
  for (int k = 0; k + 1 < rows; ++k) {
    for (int i = 0; i < columns; ++i) {
      const int j = (i + 1) % columns;
      const int a = k * columns + i, b = k * columns + j, c = (k + 1) * columns + j,
                d = (k + 1) * columns + i;
      const D3DXVECTOR3 up = n[a] + n[c];
      Facing(mesh, p, a, b, c, up);
      Facing(mesh, p, a, c, d, up);
    }
  }
  file.meshes.push_back(mesh.Build());
  return Finish(std::move(file));
}

PlacedModel DistantMountains() {
  const int columns = 160;
  // Radius and height of each ring: hidden foot, the flank, the ridge, and the back.
  const float radius[5] = {760, 830, 885, 920, 1000};
  std::vector<D3DXVECTOR3> p;
  std::vector<TexCoord> uv;
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i < columns; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / columns;
      const float ridge =
          (470 + 110 * Fbm(std::cos(a) * 3 + 9, std::sin(a) * 3 + 9, 313, 4, 0.55f)) * (1 - 0.4f * Behind(a));
      const float shares[5] = {0.2f, 0.62f, 0.9f, 1.0f, 0.55f};
      const float r = radius[k] + 25 * Fbm(std::cos(a) * 4, std::sin(a) * 4, 17 + k, 2);
      p.emplace_back(r * std::sin(a), ridge * shares[k], r * std::cos(a));
      uv.push_back(TexCoord{8 * static_cast<float>(i) / columns, 1 - shares[k]});
    }
  }
  // The seam of the texture's repeats falls between the last column and the first: a column
  // of its own at the end, with u = 8, closes the ring.
  EmdFile file;
  file.materials = {MakeMaterial(kMountainsTexture)};
  MeshBuilder mesh("mountains");
  const std::vector<D3DXVECTOR3> n = RingNormals(p, 5, columns);
  std::vector<std::vector<int>> index(5, std::vector<int>(columns + 1));
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i <= columns; ++i) {
      const int v = k * columns + i % columns;
      TexCoord t = uv[v];
      if (i == columns) t.u = 8;
      index[k][i] = mesh.Vertex(p[v].x, p[v].y, p[v].z, n[v], {t});
    }
  }
  mesh.Group(0, 1);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < columns; ++i) {
      const int a = index[k][i], b = index[k][i + 1], c = index[k + 1][i + 1], d = index[k + 1][i];
      // Facing the middle of the ring, where the cameras are.
      const D3DXVECTOR3 inward = -p[k * columns + i] + D3DXVECTOR3(0, 400, 0);
      std::vector<D3DXVECTOR3> at(static_cast<size_t>(std::max({a, b, c, d})) + 1);
      at[a] = p[k * columns + i];
      at[b] = p[k * columns + (i + 1) % columns];
      at[c] = p[(k + 1) * columns + (i + 1) % columns];
      at[d] = p[(k + 1) * columns + i];
      Facing(mesh, at, a, b, c, inward);
      Facing(mesh, at, a, c, d, inward);
    }
  }
  file.meshes.push_back(mesh.Build());
  return Finish(std::move(file));
}

namespace {

constexpr float kHinge = 0.05f;
constexpr float kBodyFront = 0.55f, kBodyBack = -0.55f;
constexpr float kWingFront = 0.45f, kWingBack = -0.55f, kWingTip = 1.15f;

// Body radius along its length: head, thorax, a tapering abdomen.
float BodyRadius(float x) {
  const float head = 0.075f * std::sqrt(std::max(0.0f, 1 - std::pow((x - 0.44f) / 0.11f, 2.0f)));
  const float thorax = 0.09f * std::sqrt(std::max(0.0f, 1 - std::pow((x - 0.18f) / 0.2f, 2.0f)));
  const float abdomen = 0.065f * std::sqrt(std::max(0.0f, 1 - std::pow((x + 0.22f) / 0.34f, 2.0f)));
  return std::max({head, thorax, abdomen, 0.012f});
}

}  // namespace

PlacedModel Butterfly(int kind) {
  EmdFile file;
  file.materials = {MakeMaterial("butterfly" + std::to_string(kind) + ".tga"),
                    MakeMaterial(kButterflyBodyTexture)};
  file.bones = {MakeBone("body", -1), MakeBone("wing_left", 0), MakeBone("wing_right", 0)};
  MeshBuilder mesh("butterfly");
  // The wings: a quad a side, both faces, bound to their bone about the hinge.
  mesh.Group(0, 1);
  for (int side : {-1, 1}) {
    const int bone = side < 0 ? 1 : 2;
    const float z0 = side * kHinge, z1 = side * kWingTip;
    const float corners[4][2] = {{kWingFront, z0}, {kWingFront, z1}, {kWingBack, z1}, {kWingBack, z0}};
    for (int face : {1, -1}) {
      std::vector<D3DXVECTOR3> at;
      int first = -1;
      for (const auto& corner : corners) {
        const D3DXVECTOR3 q(corner[0], 0, corner[1]);
        const TexCoord t{std::fabs(corner[1] - z0) / (kWingTip - kHinge),
                         (kWingFront - corner[0]) / (kWingFront - kWingBack)};
        const int v = mesh.Vertex(q.x, q.y, q.z, D3DXVECTOR3(0, static_cast<float>(face), 0), {t});
        mesh.Bind(v, bone, D3DXVECTOR3(q.x, 0, q.z - z0));
        if (first < 0) first = v;
        at.resize(static_cast<size_t>(v) + 1);
        at[v] = q;
      }
      const D3DXVECTOR3 outward(0, static_cast<float>(face), 0);
      Facing(mesh, at, first, first + 1, first + 2, outward);
      Facing(mesh, at, first, first + 2, first + 3, outward);
    }
  }
  // The body: a spindle of eight sides along x.
  mesh.Group(1, 1);
  const int sides = 8, rings = 12;
  std::vector<D3DXVECTOR3> at;
  std::vector<int> index;
  for (int k = 0; k < rings; ++k) {
    const float x = kBodyBack + (kBodyFront - kBodyBack) * static_cast<float>(k) / (rings - 1);
    const float r = (k == 0 || k == rings - 1) ? 0.0f : BodyRadius(x);
    for (int s = 0; s < sides; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / sides;
      const D3DXVECTOR3 q(x, r * std::cos(a), r * std::sin(a));
      const D3DXVECTOR3 normal = Normalized(D3DXVECTOR3(0, std::cos(a), std::sin(a)));
      const int v =
          mesh.Vertex(q.x, q.y, q.z, normal,
                      {TexCoord{static_cast<float>(s) / sides, static_cast<float>(k) / (rings - 1)}});
      mesh.Bind(v, 0, q);
      at.resize(static_cast<size_t>(v) + 1);
      at[v] = q;
      index.push_back(v);
    }
  }
  for (int k = 0; k + 1 < rings; ++k) {
    for (int s = 0; s < sides; ++s) {
      const int a = index[k * sides + s], b = index[k * sides + (s + 1) % sides];
      const int c = index[(k + 1) * sides + (s + 1) % sides], d = index[(k + 1) * sides + s];
      const float angle = 2 * kPi * (static_cast<float>(s) + 0.5f) / sides;
      const D3DXVECTOR3 outward(0, std::cos(angle), std::sin(angle));
      if (k > 0) Facing(mesh, at, a, b, c, outward);
      if (k + 2 < rings) Facing(mesh, at, a, c, d, outward);
    }
  }
  file.meshes.push_back(mesh.Build());
  return Finish(std::move(file));
}

EsaAnimation ButterflyAnimation() {
  EsaAnimation animation;
  animation.length = kWingBeatMilliseconds;
  animation.keyStep = kWingKeyStep;
  animation.bones.resize(3);
  for (int t = 0; t <= kWingBeatMilliseconds; t += kWingKeyStep) {
    const float phase = 2 * kPi * static_cast<float>(t) / kWingBeatMilliseconds;
    // Wings from 25 degrees below the body to 65 above; the body dips as they rise.
    const float lift = (20 + 45 * std::sin(phase)) * kPi / 180;
    const float bob = -0.05f * std::sin(phase);
    for (int bone = 0; bone < 3; ++bone) {
      // A turn about +x lowers the +z wing: the right wing turns by -lift, the left by +lift.
      const float angle = bone == 0 ? 0 : bone == 1 ? lift : -lift;
      const float z = bone == 0 ? 0 : bone == 1 ? -kHinge : kHinge;
      animation.bones[bone].positions.push_back(PositionKey{t, 0, bob, z});
      animation.bones[bone].rotations.push_back(
          RotationKey{t, D3DXQUATERNION(std::sin(angle / 2), 0, 0, std::cos(angle / 2))});
    }
  }
  return animation;
}

PlacedModel DialPlate() {
  const int segments = 128;
  const float r = kPlateRadius, top = kPlateHalfThickness, bevel = 1.2f;
  // Rings of the face, the bevel and the side: radius, height, normal's outward and upward shares.
  struct Ring {
    float radius, y, out, up;
  };
  const Ring ringsOf[] = {{0.25f * r, top, 0, 1},        {0.5f * r, top, 0, 1},
                          {0.75f * r, top, 0, 1},        {r - bevel, top, 0, 1},
                          {r - bevel, top, 0.5f, 0.87f}, {r, top - 0.25f, 0.87f, 0.5f},
                          {r, top - 0.25f, 1, 0},        {r, -top, 1, 0}};
  EmdFile file;
  file.materials = {MakeMaterial(kDialTexture, 1, 1)};
  MeshBuilder mesh("dial");
  std::vector<D3DXVECTOR3> at;
  auto add = [&](float x, float y, float z, D3DXVECTOR3 normal, float radiusForTexture) {
    // The picture's twelve at its top edge lies towards -z, its three at its right towards -x.
    const float scale =
        radiusForTexture > 0 ? radiusForTexture / std::max(1e-6f, std::sqrt(x * x + z * z)) : 1;
    const TexCoord t{0.5f - x * scale / (2 * r), 0.5f + z * scale / (2 * r)};
    const int v = mesh.Vertex(x, y, z, normal, {t});
    at.resize(static_cast<size_t>(v) + 1);
    at[v] = D3DXVECTOR3(x, y, z);
    return v;
  };
  mesh.Group(0, 1);
  const int centre = add(0, top, 0, D3DXVECTOR3(0, 1, 0), 0);
  std::vector<std::vector<int>> ring;
  for (const Ring& k : ringsOf) {
    std::vector<int> row;
    for (int s = 0; s < segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / segments;
      const float x = k.radius * std::sin(a), z = k.radius * std::cos(a);
      const D3DXVECTOR3 normal = Normalized(D3DXVECTOR3(k.out * std::sin(a), k.up, k.out * std::cos(a)));
      // The bevel and the side take the bronze of the picture's rim.
      row.push_back(add(x, k.y, z, normal, k.up < 1 ? 0.985f * r : 0));
    }
    ring.push_back(row);
  }
  for (int s = 0; s < segments; ++s)
    Facing(mesh, at, centre, ring[0][s], ring[0][(s + 1) % segments], D3DXVECTOR3(0, 1, 0));
  for (size_t k = 0; k + 1 < ring.size(); ++k) {
    if (k == 3 || k == 5) continue;  // the creases: rings at one place with two normals
    for (int s = 0; s < segments; ++s) {
      const int j = (s + 1) % segments;
      const float a = 2 * kPi * (static_cast<float>(s) + 0.5f) / segments;
      const D3DXVECTOR3 outward = ringsOf[k].up >= 1 && ringsOf[k + 1].up >= 1
                                      ? D3DXVECTOR3(0, 1, 0)
                                      : D3DXVECTOR3(std::sin(a), 0.5f, std::cos(a));
      Facing(mesh, at, ring[k][s], ring[k][j], ring[k + 1][j], outward);
      Facing(mesh, at, ring[k][s], ring[k + 1][j], ring[k + 1][s], outward);
    }
  }
  file.meshes.push_back(mesh.Build());
  return Finish(std::move(file));
}
