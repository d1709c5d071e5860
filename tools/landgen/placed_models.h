// PlacedModel, HillsSkirt, DistantMountains, Butterfly, ButterflyAnimation, DialPlate, ModelBox: the
// models of the placed objects, authored in world units.
#pragma once

#include "d3dx8math.h"
#include "emd_reader.h"
#include "terrain_grid.h"

// A model with its rest box; standing an instance at the box centre with its height for size
// puts the model exactly where it was authored.
struct PlacedModel {
  EmdFile file;
  D3DXVECTOR3 centre{0, 0, 0};
  float height = 0;
};

constexpr char kHillsTexture[] = "hills.jpg";  // the picture of the ground's dark meadow
constexpr char kMountainsTexture[] = "mountains.jpg";
constexpr char kDialTexture[] = "dial.jpg";
constexpr char kButterflyBodyTexture[] = "butterflybody.jpg";
constexpr int kButterflyKinds = 8;
constexpr int kWingBeatMilliseconds = 480;
constexpr int kWingKeyStep = 40;
// The lowest crest of the hills round the terrain.
constexpr float kLowestHillCrest = 225.0f;

// The rest box of the model's vertices.
void ModelBox(const EmdFile& file, D3DXVECTOR3* low, D3DXVECTOR3* high);
// Hills that start under the terrain's outer cells, go on from its edge in the same grass and rise
// to a ring of crests above every camera, hiding the lower sky.
PlacedModel HillsSkirt(const TerrainGrid& ground);
// A ring of hazy mountains far beyond the hills.
PlacedModel DistantMountains();
// Body and two wings on three bones ("body", "wing_left", "wing_right"), +x ahead, wings spread
// flat along z; the wings in texture "butterfly<kind>.tga". Centred on the body.
PlacedModel Butterfly(int kind);
// The wings' beat for the butterflies, keys every kWingKeyStep ms over kWingBeatMilliseconds.
EsaAnimation ButterflyAnimation();
// The dial's plate, radius kPlateRadius, 2 x kPlateHalfThickness thick, flat in the x-z plane with
// the twelve towards -z; the scene tilts it with its orientation.
PlacedModel DialPlate();
