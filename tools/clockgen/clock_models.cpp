#include "clock_models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "model_writer.h"

namespace {

constexpr float kPi = 3.14159265f;
// How near x = 0 a point counts as on a mirrored outline's spine.
constexpr float kOnSpine = 1e-4f;

struct P2 {
  float x, z;
};

P2 operator+(P2 a, P2 b) {
  return {a.x + b.x, a.z + b.z};
}
P2 operator-(P2 a, P2 b) {
  return {a.x - b.x, a.z - b.z};
}
P2 operator*(P2 a, float s) {
  return {a.x * s, a.z * s};
}
float Length(P2 a) {
  return std::sqrt(a.x * a.x + a.z * a.z);
}
P2 Unit(P2 a) {
  const float l = Length(a);
  return l > 0 ? a * (1.0f / l) : P2{0, 0};
}

// Collects triangles into one mesh; texture coordinates are planar from above, in units of
// `textureScale`.
class Solid {
 public:
  // Where a vertex at p samples its texture, told whether the vertex lies on a face's spine (see
  // BevelledPrism); without one, planar from above.
  using Mapping = std::function<P2(const D3DXVECTOR3& p, bool onSpine)>;

  Solid(const char* name, float textureScale) : mesh_(name), textureScale_(textureScale) {
    mesh_.Group(0, 1);
  }
  void MapTexture(Mapping mapping) { mapping_ = std::move(mapping); }

  int Vertex(D3DXVECTOR3 p, D3DXVECTOR3 n, bool onSpine = false) {
    D3DXVec3Normalize(&n, &n);
    positions_.push_back(p);
    const P2 uv = mapping_ ? mapping_(p, onSpine) : P2{p.x * textureScale_, p.z * textureScale_};
    return mesh_.Vertex(p.x, p.y, p.z, n, {{uv.x, uv.z}});
  }
  // Front faces wind so that (b - a) x (c - a) points outwards, the way the device culls.
  void Triangle(int a, int b, int c, D3DXVECTOR3 outwards) {
    const D3DXVECTOR3 ab = positions_[b] - positions_[a], ac = positions_[c] - positions_[a];
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &ab, &ac);
    if (D3DXVec3Dot(&cross, &outwards) < 0)
      mesh_.Face(a, c, b);
    else
      mesh_.Face(a, b, c);
  }
  // A triangle of no area: it draws nothing but widens the model's box, so that the box's centre,
  // about which the scene turns a model, can be put where the model must turn.
  void Balance(D3DXVECTOR3 p) {
    const int v = Vertex(p, D3DXVECTOR3(0, 1, 0));
    mesh_.Face(v, v, v);
  }
  ModelMesh Build() const { return mesh_.Build(); }

 private:
  MeshBuilder mesh_;
  std::vector<D3DXVECTOR3> positions_;
  float textureScale_;
  Mapping mapping_;
};

// A convex outline raised from y0 to y1 with rounded bevels of `bevel` along its top and bottom
// edges: flat faces, smooth normals on the bevel and round parts, sharp ones at corners. The flat
// faces are fanned from their middle, or, for an outline mirrored about x = 0, strung from that
// line (`fromSpine`), so that a texture can run along a hand's spine from its foot to its tip.
void BevelledPrism(Solid& solid, std::vector<P2> outline, float y0, float y1, float bevel,
                   bool fromSpine = false) {
  const size_t n = outline.size();
  if (n < 3) return;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const P2 a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.z - b.x * a.z;
  }
  if (area < 0) outline.assign(outline.rbegin(), outline.rend());
  // Outward normal of each edge i (i to i + 1), and each corner's mitre.
  std::vector<P2> edgeNormal(n), mitre(n);
  std::vector<bool> smooth(n);
  for (size_t i = 0; i < n; ++i) {
    const P2 d = Unit(outline[(i + 1) % n] - outline[i]);
    edgeNormal[i] = {d.z, -d.x};
  }
  for (size_t i = 0; i < n; ++i) {
    const P2 a = edgeNormal[(i + n - 1) % n], b = edgeNormal[i];
    const float cosine = a.x * b.x + a.z * b.z;
    mitre[i] = (a + b) * (1.0f / (1.0f + cosine));
    smooth[i] = cosine > 0.87f;
  }
  // Rings from the top face's edge round the top bevel, down the side and round the bottom bevel.
  constexpr int kSteps = 2;
  struct Ring {
    float inset, y, side, up;  // normal = side x outline normal + up x (0, 1, 0)
  };
  std::vector<Ring> rings;
  for (int k = 0; k <= kSteps; ++k) {
    const float phi = 0.5f * kPi * k / kSteps;
    rings.push_back(
        {bevel * (1 - std::sin(phi)), y1 - bevel * (1 - std::cos(phi)), std::sin(phi), std::cos(phi)});
  }
  for (int k = kSteps; k >= 0; --k) {
    const float phi = 0.5f * kPi * k / kSteps;
    rings.push_back(
        {bevel * (1 - std::sin(phi)), y0 + bevel * (1 - std::cos(phi)), std::sin(phi), -std::cos(phi)});
  }
  const auto at = [&](size_t i, float inset) { return outline[i] - mitre[i] * inset; };
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const P2 edge = edgeNormal[i];
    const P2 normalI = smooth[i] ? Unit(mitre[i]) : edge, normalJ = smooth[j] ? Unit(mitre[j]) : edge;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
      int v[4];
      const Ring* pair[2] = {&rings[r], &rings[r + 1]};
      for (int k = 0; k < 2; ++k) {
        const Ring& ring = *pair[k];
        const P2 pi = at(i, ring.inset), pj = at(j, ring.inset);
        v[2 * k] = solid.Vertex(D3DXVECTOR3(pi.x, ring.y, pi.z),
                                D3DXVECTOR3(normalI.x * ring.side, ring.up, normalI.z * ring.side));
        v[2 * k + 1] = solid.Vertex(D3DXVECTOR3(pj.x, ring.y, pj.z),
                                    D3DXVECTOR3(normalJ.x * ring.side, ring.up, normalJ.z * ring.side));
      }
      const float up = 0.5f * (pair[0]->up + pair[1]->up), side = 0.5f * (pair[0]->side + pair[1]->side);
      const D3DXVECTOR3 outwards(edge.x * side, up, edge.z * side);
      solid.Triangle(v[0], v[1], v[3], outwards);
      solid.Triangle(v[0], v[3], v[2], outwards);
    }
  }
  for (int face = 0; face < 2; ++face) {
    const float y = face == 0 ? y1 : y0;
    const D3DXVECTOR3 normal(0, face == 0 ? 1.0f : -1.0f, 0);
    std::vector<int> edge(n);
    for (size_t i = 0; i < n; ++i) {
      const P2 p = at(i, bevel);
      edge[i] = solid.Vertex(D3DXVECTOR3(p.x, y, p.z), normal);
    }
    if (!fromSpine) {
      P2 middle{0, 0};
      for (size_t i = 0; i < n; ++i) middle = middle + at(i, bevel) * (1.0f / n);
      const int centre = solid.Vertex(D3DXVECTOR3(middle.x, y, middle.z), normal);
      for (size_t i = 0; i < n; ++i) solid.Triangle(centre, edge[i], edge[(i + 1) % n], normal);
      continue;
    }
    // Each edge with its shadow on the spine: a quad, or a triangle where the edge touches the
    // spine; an edge across the spine has no shadow.
    std::vector<int> spine(n);
    for (size_t i = 0; i < n; ++i) spine[i] = solid.Vertex(D3DXVECTOR3(0, y, at(i, bevel).z), normal, true);
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const float a = at(i, bevel).x, b = at(j, bevel).x;
      const bool aOn = std::fabs(a) < kOnSpine, bOn = std::fabs(b) < kOnSpine;
      if (!aOn && !bOn && (a < 0) != (b < 0)) continue;
      if (!aOn) solid.Triangle(spine[i], edge[i], edge[j], normal);
      if (!bOn) solid.Triangle(spine[i], edge[j], spine[j], normal);
    }
  }
}

// The outline of a stroke from a to b with round ends of radius r.
std::vector<P2> Capsule(P2 a, P2 b, float r) {
  constexpr int kHalf = 6;
  const P2 d = b - a;
  const float theta = Length(d) > 0 ? std::atan2(d.z, d.x) : 0.0f;
  std::vector<P2> outline;
  for (int end = 0; end < 2; ++end) {
    const P2 c = end == 0 ? b : a;
    for (int k = 0; k <= kHalf; ++k) {
      const float angle = theta - 0.5f * kPi + kPi * (end + static_cast<float>(k) / kHalf);
      outline.push_back({c.x + r * std::cos(angle), c.z + r * std::sin(angle)});
    }
  }
  return outline;
}

std::vector<P2> Circle(P2 c, float r, int steps) {
  std::vector<P2> outline;
  for (int k = 0; k < steps; ++k) {
    const float angle = 2 * kPi * k / steps;
    outline.push_back({c.x + r * std::cos(angle), c.z + r * std::sin(angle)});
  }
  return outline;
}

// Glyph strokes in a box 0.6 wide and 1 high, x to the right and y up.
using Polyline = std::vector<P2>;

Polyline Ellipse(float cx, float cy, float rx, float ry, float from, float to, int steps) {
  Polyline line;
  for (int k = 0; k <= steps; ++k) {
    const float a = (from + (to - from) * k / steps) * kPi / 180.0f;
    line.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return line;
}

Polyline Curve(P2 a, P2 control, P2 b, int steps) {
  Polyline line;
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / steps;
    line.push_back(a * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + b * (t * t));
  }
  return line;
}

Polyline Join(Polyline a, const Polyline& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Polyline> DigitStrokes(int digit) {
  switch (digit) {
    case 0:
      return {Ellipse(0.3f, 0.5f, 0.21f, 0.4f, 0, 360, 28)};
    case 1:
      // A broad foot and a long flag: the narrow stem alone would stand apart from its partner
      // in 10, 11 and 12.
      return {{{0.37f, 0.1f}, {0.37f, 0.9f}, {0.17f, 0.73f}}, {{0.17f, 0.1f}, {0.57f, 0.1f}}};
    case 2:
      return {Join(Ellipse(0.3f, 0.69f, 0.21f, 0.21f, 165, -35, 14), {{0.1f, 0.1f}, {0.52f, 0.1f}})};
    case 3:
      return {Ellipse(0.29f, 0.72f, 0.19f, 0.18f, 160, -90, 14),
              Ellipse(0.29f, 0.3f, 0.23f, 0.22f, 90, -160, 16)};
    case 4:
      return {{{0.42f, 0.1f}, {0.42f, 0.9f}, {0.06f, 0.33f}, {0.55f, 0.33f}}};
    case 5:
      return {Join({{0.51f, 0.9f}, {0.14f, 0.9f}, {0.1f, 0.56f}},
                   Ellipse(0.3f, 0.32f, 0.22f, 0.24f, 125, -150, 16))};
    case 6:
      return {Ellipse(0.3f, 0.3f, 0.21f, 0.22f, 0, 360, 24),
              Curve({0.47f, 0.9f}, {0.1f, 0.78f}, {0.09f, 0.3f}, 10)};
    case 7:
      return {{{0.06f, 0.9f}, {0.54f, 0.9f}, {0.22f, 0.1f}}};
    case 8:
      return {Ellipse(0.3f, 0.73f, 0.17f, 0.17f, 0, 360, 22), Ellipse(0.3f, 0.29f, 0.22f, 0.21f, 0, 360, 24)};
    default:
      return {Ellipse(0.3f, 0.7f, 0.21f, 0.22f, 0, 360, 24),
              Curve({0.51f, 0.7f}, {0.5f, 0.22f}, {0.13f, 0.1f}, 10)};
  }
}

ModelMaterial Metal(const char* texture, float specular = 1.0f) {
  ModelMaterial m = MakeMaterial(texture);
  for (int i = 0; i < 3; ++i) {
    m.material.diffuse[i] = 0.95f;
    m.material.ambient[i] = 0.95f;
    m.material.specular[i] = specular;
  }
  m.material.power = 200;
  return m;
}

}  // namespace

EmdFile DigitModel(int digit) {
  constexpr float kThickness = 3.0f, kStroke = 0.095f, kBevel = 0.55f;
  const float s = kDigitGlyphHeight;
  Solid solid("digit", 1.0f / s);
  // Glyph up is -z and glyph right is -x; the strokes are drawn a little narrower than they stand.
  const auto place = [s](P2 g) { return P2{-(g.x - 0.3f) * kDigitWidening * s, -(g.z - 0.5f) * s}; };
  float left = 1e9f, right = -1e9f;
  for (const Polyline& line : DigitStrokes(digit % 10)) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const std::vector<P2> outline = Capsule(place(line[i]), place(line[i + 1]), kStroke * s);
      for (const P2& p : outline) left = std::min(left, p.x), right = std::max(right, p.x);
      BevelledPrism(solid, outline, -0.5f * kThickness, 0.5f * kThickness, kBevel);
    }
  }
  // The scene stands a numeral by the centre of its box: across, the middle of its own ink, so a
  // single digit sits on its spot and a pair 18 apart closes up; along, one line for every digit,
  // so all stand on the same foot.
  const float middle = 0.5f * (left + right);
  solid.Balance(D3DXVECTOR3(middle, 0, 0.52f * s));
  solid.Balance(D3DXVECTOR3(middle, 0, -0.52f * s));
  EmdFile file;
  file.materials = {Metal("numeral_brass.jpg")};
  file.meshes.push_back(solid.Build());
  return file;
}

namespace {

// A teardrop from a round back of radius r about the pivot to a tip `length` towards -z, mirrored
// about x = 0 with its back and tip on that line. Its straight sides are cut into short pieces,
// each with its own strip of the face to the spine, so a texture across the hand stays a stripe
// along it.
std::vector<P2> Teardrop(float r, float length) {
  constexpr int kHalf = 8, kPieces = 12;
  const float side = std::asin(r / length);
  std::vector<P2> outline;
  for (int k = -kHalf; k <= kHalf; ++k) {
    const float a = 0.5f * kPi + (0.5f * kPi + side) * static_cast<float>(k) / kHalf;
    outline.push_back({k == 0 ? 0.0f : r * std::cos(a), r * std::sin(a)});
  }
  const P2 left = outline.back(), right = outline.front(), tip{0, -length};
  for (int k = 1; k < kPieces; ++k)
    outline.push_back(left + (tip - left) * (static_cast<float>(k) / kPieces));
  outline.push_back(tip);
  for (int k = 1; k < kPieces; ++k)
    outline.push_back(tip + (right - tip) * (static_cast<float>(k) / kPieces));
  return outline;
}

}  // namespace

EmdFile HandModel(HandKind kind) {
  Solid solid("hand", 1.0f / 20.0f);
  // Across the hand the texture runs from its spine (u 0.2) to its rim (u 0.8), so that its
  // picture can edge a dark hand with bright steel: the dark middle shows on the light dial by
  // day, the bright edges on the dark one at night.
  solid.MapTexture([](const D3DXVECTOR3& p, bool onSpine) { return P2{onSpine ? 0.2f : 0.8f, p.z / 20.0f}; });
  const char* texture = "hand_steel.jpg";
  float thickness = 0, length = 0;
  if (kind == HandKind::kSecond) {
    // A thin red needle with a round counterweight on its tail.
    texture = "hand_red.jpg";
    thickness = 0.6f;
    length = 92;
    const float y1 = 0.5f * thickness, bevel = 0.3f * thickness;
    BevelledPrism(solid, {{-0.6f, 16}, {-0.4f, -88}, {0, -92}, {0.4f, -88}, {0.6f, 16}}, -y1, y1, bevel,
                  true);
    BevelledPrism(solid, Circle({0, 0}, 2.6f, 24), -y1, y1, bevel);
    BevelledPrism(solid, Circle({0, 16}, 2.2f, 20), -y1, y1, bevel);
  } else {
    const bool minute = kind == HandKind::kMinute;
    thickness = minute ? 0.15f : 0.17f;
    length = minute ? 86.0f : 58.0f;
    const float y1 = 0.5f * thickness;
    BevelledPrism(solid, Teardrop(minute ? 3.6f : 5.2f, length), -y1, y1, 0.3f * thickness, true);
  }
  solid.Balance(D3DXVECTOR3(0, 0, length));
  EmdFile file;
  // Next to no glint: the device lights by vertex, and on a hand's long thin triangles a glint
  // at one vertex smears a white wedge over the rim and spine alike.
  file.materials = {Metal(texture, 0.1f)};
  file.meshes.push_back(solid.Build());
  return file;
}

EmdFile RodModel() {
  constexpr int kSides = 24, kRings = 10;
  constexpr float kTop = 7.25f, kRadius = 0.8f, kBall = 1.25f;
  const float ballCentre = kTop - kBall;
  Solid solid("rod", 1.0f / 4.0f);
  // The shaft, open at its top where the ball covers it.
  for (int k = 0; k < kSides; ++k) {
    const float a0 = 2 * kPi * k / kSides, a1 = 2 * kPi * (k + 1) / kSides;
    const D3DXVECTOR3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const int v0 = solid.Vertex(D3DXVECTOR3(kRadius * n0.x, -kTop, kRadius * n0.z), n0);
    const int v1 = solid.Vertex(D3DXVECTOR3(kRadius * n1.x, -kTop, kRadius * n1.z), n1);
    const int v2 = solid.Vertex(D3DXVECTOR3(kRadius * n1.x, ballCentre, kRadius * n1.z), n1);
    const int v3 = solid.Vertex(D3DXVECTOR3(kRadius * n0.x, ballCentre, kRadius * n0.z), n0);
    const D3DXVECTOR3 out = n0 + n1;
    solid.Triangle(v0, v1, v2, out);
    solid.Triangle(v0, v2, v3, out);
  }
  // The ball on top.
  std::vector<std::vector<int>> grid(kRings + 1, std::vector<int>(kSides + 1));
  for (int r = 0; r <= kRings; ++r) {
    const float polar = kPi * r / kRings;
    for (int k = 0; k <= kSides; ++k) {
      const float a = 2 * kPi * k / kSides;
      const D3DXVECTOR3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      grid[r][k] = solid.Vertex(D3DXVECTOR3(kBall * n.x, ballCentre + kBall * n.y, kBall * n.z), n);
    }
  }
  for (int r = 0; r < kRings; ++r) {
    const float polar = kPi * (r + 0.5f) / kRings;
    for (int k = 0; k < kSides; ++k) {
      const float a = 2 * kPi * (k + 0.5f) / kSides;
      const D3DXVECTOR3 out(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      if (r > 0) solid.Triangle(grid[r][k], grid[r][k + 1], grid[r + 1][k + 1], out);
      if (r + 1 < kRings) solid.Triangle(grid[r][k], grid[r + 1][k + 1], grid[r + 1][k], out);
    }
  }
  EmdFile file;
  file.materials = {Metal("rod_steel.jpg")};
  file.meshes.push_back(solid.Build());
  return file;
}
