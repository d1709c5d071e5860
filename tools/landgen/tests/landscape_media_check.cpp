// The landscape's media as landgen wrote them, read back with the scene's own readers and held to
// what the scene relies on: the grid's order and normals, a dial plane under the numerals, hands
// and rod; tracks that can be flown, stay above the ground and inside the hills, cameras clear of
// the tallest clumps the scene builds, last 10 to 40 s and keep the clock in view; a level view
// with sky over the backdrop; butterflies over the blossoms, in view of passing flights, whose beat
// is covered by its keys; models that stand where they were made; and every picture the files name.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "emd_reader.h"
#include "flight_paths.h"
#include "geometry.h"
#include "grass_field.h"
#include "grass_shader.h"
#include "image_decode.h"
#include "land_design.h"
#include "landscape_map.h"
#include "map_file.h"
#include "placed_models.h"
#include "recording_render_device.h"
#include "track_set.h"
#include "whole_file.h"

namespace {

using namespace layout;

std::vector<uint8_t> Media(const std::string& name) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile((std::string(LANDSCAPE_MEDIA_DIR) + "/" + name).c_str(), &bytes)) << name;
  return bytes;
}

// The scene's fixed projection: 54 x 44 degrees, near 0.05.
const D3DXMATRIX kProjection(1.9626106f, 0, 0, 0, 0, 2.4750868f, 0, 0, 0, 0, 1.0001667f, 1, 0, 0, -0.0500083f,
                             1);

// Where a point lands on the screen seen from eye with the camera's heading; false behind it.
bool OnScreen(const D3DXVECTOR3& eye, float yaw, float pitch, const D3DXVECTOR3& point, float* x, float* y) {
  const float a = yaw * kRadiansPerDegree, b = pitch * kRadiansPerDegree;
  const D3DXVECTOR3 at = eye + D3DXVECTOR3(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
  D3DXMATRIX view;
  BuildLookAtMatrix(&view, eye, at, D3DXVECTOR3(0, 1, 0));
  const D3DXMATRIX m = view * kProjection;
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &point, &m);
  if (!(clip.w > 0)) return false;
  *x = clip.x / clip.w;
  *y = clip.y / clip.w;
  return true;
}

class LandscapeMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::vector<uint8_t> landBytes = Media("Data/Land.eld");
    ASSERT_EQ(kLandFileOk, ReadLand(landBytes.data(), landBytes.size(), &land_));
    ground_.TakeGrid(LandFile(land_));
    const std::vector<uint8_t> trackBytes = Media("Data/Cam_Tracks.evd");
    ASSERT_EQ(kTrackFileOk, ReadTracks(trackBytes.data(), trackBytes.size(), &tracks_));
    const std::vector<uint8_t> mapBytes = Media("Data/Map.emp");
    ASSERT_EQ(kMapFileOk, ReadMap(mapBytes.data(), mapBytes.size(), &map_));
    for (const MapModel& model : map_.models) {
      const std::vector<uint8_t> bytes = Media("Models/" + model.mesh);
      EmdFile file;
      ASSERT_EQ(kModelOk, ReadEmd(bytes.data(), bytes.size(), &file)) << model.mesh;
      models_.push_back(file);
    }
  }
  static float Ground(float x, float z) { return DrawnGroundHeight(ground_, x, z); }
  static float Height(float x, float z) {
    float y;
    ground_.TerrainHeightAt(x, &y, z, 0);
    return y;
  }
  // The highest top of a clump that could stand in reach of (x, z), the ground (drawn, and as the
  // scene looks its height up) sampled a unit apart over the square the clumps reach from.
  static float HighestClumpTop(float x, float z) {
    float highest = -1e9f;
    for (float dx = -kClumpReach; dx <= kClumpReach + 0.01f; dx += kClumpReach / 5)
      for (float dz = -kClumpReach; dz <= kClumpReach + 0.01f; dz += kClumpReach / 5)
        highest = std::max({highest, Ground(x + dx, z + dz), Height(x + dx, z + dz)});
    return highest + kTallestClump;
  }
  static D3DXVECTOR3 Low(int model) {
    D3DXVECTOR3 low, high;
    ModelBox(models_[model], &low, &high);
    return low;
  }
  static D3DXVECTOR3 High(int model) {
    D3DXVECTOR3 low, high;
    ModelBox(models_[model], &low, &high);
    return high;
  }

  static LandFile land_;
  static TerrainGrid ground_;
  static std::vector<TrackRecord> tracks_;
  static MapFile map_;
  static std::vector<EmdFile> models_;
};

LandFile LandscapeMedia::land_;
TerrainGrid LandscapeMedia::ground_;
std::vector<TrackRecord> LandscapeMedia::tracks_;
MapFile LandscapeMedia::map_;
std::vector<EmdFile> LandscapeMedia::models_;

TEST_F(LandscapeMedia, TheGridRunsRowZeroAtPlusZAndColumnsTowardsPlusX) {
  ASSERT_EQ(60, land_.nX);
  ASSERT_EQ(60, land_.nZ);
  EXPECT_EQ(400.0f, land_.sizeX);
  EXPECT_EQ(400.0f, land_.sizeZ);
  EXPECT_EQ(6u, land_.names.size());
  float lowest = 1e9f, highest = -1e9f;
  for (int r = 0; r < 60; ++r) {
    for (int c = 0; c < 60; ++c) {
      const TerrainVertex& v = ground_.Vertex(c, r);
      EXPECT_NEAR(-200 + c * 400.0f / 59, v.x, 1e-3f);
      EXPECT_NEAR(200 - r * 400.0f / 59, v.z, 1e-3f);
      EXPECT_GE(v.texture, 1);
      EXPECT_LE(v.texture, 6);
      lowest = std::min(lowest, v.y);
      highest = std::max(highest, v.y);
    }
  }
  EXPECT_GE(lowest, -30.0f);
  EXPECT_LE(highest, 139.4f);
  // It is a slope: the back stands well above the front.
  EXPECT_GT(highest - lowest, 100.0f);
  EXPECT_NEAR(-18.898f, 15 - 5 * ground_.cellZ, 1e-3f);
}

TEST_F(LandscapeMedia, NormalsPointUpAndTheListsFitTheirRoom) {
  for (int r = 0; r < 60; ++r) {
    for (int c = 0; c < 60; ++c) {
      float nx, ny, nz;
      ground_.TerrainNormal(c, r, &nx, &ny, &nz);
      EXPECT_GT(ny, 0.6f) << c << ", " << r;  // no slope steeper than 53 degrees
    }
  }
  std::map<std::pair<int, TerrainList>, int> counts;
  ground_.ForEachTerrainTriangle([&counts](int texture, TerrainList list, const LitVertex(&)[3]) {
    ++counts[{texture, list}];
  });
  for (const auto& entry : counts)
    EXPECT_LE(entry.second,
              entry.first.second == TerrainList::kOpaque ? ground_.OpaqueRoom() : ground_.BlendRoom());
}

TEST_F(LandscapeMedia, TheNumeralsStandOnOneFlatTiltedPlane) {
  const float tilt = std::tan(kTiltDegrees * kRadiansPerDegree);
  for (const NumeralPlace& place : kNumeralPlaces) {
    // The ground under the numeral and round it lies on the dial's plane.
    for (float dx : {-kNumeralFooting, 0.0f, kNumeralFooting}) {
      for (float dz : {-kNumeralFooting, 0.0f, kNumeralFooting}) {
        const float x = place.x + dx, z = place.z + dz;
        EXPECT_NEAR(DialPlaneHeight(z) + 0.075f, Height(x, z), 0.01f) << x << ", " << z;
        EXPECT_NEAR(DialPlaneHeight(z), Ground(x, z), 0.01f) << x << ", " << z;
      }
    }
  }
  // Rising towards -z at 27.5 degrees: from the six to the twelve.
  const NumeralPlace six = kNumeralPlaces[5], twelve = kNumeralPlaces[13];
  EXPECT_NEAR((six.z - twelve.z) * tilt, Height(twelve.x, twelve.z) - Height(six.x, six.z), 0.02f);
  // Everywhere else under the plate the ground lies lower, out of the plate's way, so that a far
  // view's depth buffer tells it from the plate's face: sampled across the plate away from the
  // numerals' cells, out to a cell's width from the rim.
  EXPECT_LT(Ground(0, kDialZ), DialPlaneHeight(kDialZ) - 1);
  const float deep = kPlateRadius * std::cos(kTiltDegrees * kRadiansPerDegree);
  for (float x = -kPlateRadius; x <= kPlateRadius; x += 2) {
    for (float z = kDialZ - deep; z <= kDialZ + deep; z += 2) {
      if (DialRadiusAt(x, z) > kPlateRadius - 1.5f * kCell) continue;
      bool nearNumeral = false;
      for (const NumeralPlace& place : kNumeralPlaces)
        nearNumeral =
            nearNumeral || (std::fabs(x - place.x) < 3 * kCell && std::fabs(z - place.z) < 3 * kCell);
      if (!nearNumeral) {
        EXPECT_LT(Ground(x, z), DialPlaneHeight(z) - 1.4f) << x << ", " << z;
      }
    }
  }
}

TEST_F(LandscapeMedia, TheRodStandsOnTheDialAndTheHandsTurnAboveIt) {
  const InstanceRecord& plate = map_.instances[kDialInstance];
  // The plate's face, half its thickness above its centre along the tilted normal.
  const float face = plate.y + kPlateHalfThickness / std::cos(kTiltDegrees * kRadiansPerDegree) +
                     (plate.z - kRodFootZ) * std::tan(kTiltDegrees * kRadiansPerDegree);
  EXPECT_NEAR(kRodFootY, face, 0.05f);
  const float underHands = DialPlaneHeight(kHandsZ);
  EXPECT_GT(kLowestHandY - underHands, 8.0f);
  EXPECT_LT(kLowestHandY - underHands, 14.0f);
}

TEST_F(LandscapeMedia, EveryPictureTheFilesNameIsThereAndDecodes) {
  std::vector<std::string> pictures = {"Texture/Terra/Black.bmp"};
  for (const std::string& name : land_.names) pictures.push_back("Texture/Terra/" + name);
  for (const EmdFile& file : models_)
    for (const ModelMaterial& material : file.materials)
      pictures.push_back(std::string("Texture/") + material.texture.name);
  for (const std::string& name : pictures) {
    const std::vector<uint8_t> bytes = Media(name);
    d3dx::Image image;
    ASSERT_EQ(d3dx::DecodeResult::kOk, d3dx::DecodeImage(bytes.data(), bytes.size(), &image)) << name;
    EXPECT_EQ(0u, image.width & (image.width - 1)) << name;
    EXPECT_EQ(0u, image.height & (image.height - 1)) << name;
    const bool alpha = name.back() == 'a';
    EXPECT_EQ(alpha, image.natural == d3dx::PixelFormat::kA8R8G8B8) << name;
  }
}

TEST_F(LandscapeMedia, TwentyTwoTracksFiveButterflyLoopsAndSeventeenFlights) {
  ASSERT_EQ(22u, tracks_.size());
  TrackSet set;
  set.SetRecords(tracks_);
  for (int t = 0; t < 22; ++t) {
    const TrackRecord& track = tracks_[t];
    EXPECT_EQ(1u, track.points.size() % 3) << t;
    EXPECT_LE(track.points.size(), 150u) << t;
    EXPECT_EQ(0, track.watch) << t;
    EXPECT_EQ(t < 5, track.noCamera == 1) << t;
    EXPECT_TRUE(set.TrackTravellable(t)) << t;
    for (int s = 0; s < set.tracks[t].segmentCount; ++s)
      EXPECT_GT(set.tracks[t].segmentLengths[s], 1.0f) << t << " " << s;
    if (t < 5) {
      EXPECT_EQ(1, track.looped) << t;
      EXPECT_GE(set.tracks[t].segmentCount, 9) << t;
      EXPECT_EQ(PositionOf(track.points.front()), PositionOf(track.points.back())) << t;
    }
    for (const TrackPoint& p : track.points) EXPECT_EQ(0.0f, p.pause) << t;
  }
}

// The clumps the scene builds, their sizes at the largest and their feet wherever a cell lets
// them stand, on every cell of this ground, swaying as far as the grass shader's waves reach: none
// rises above kTallestClump or spreads beyond kClumpReach from its foot.
TEST_F(LandscapeMedia, TheTallestClumpTheSceneBuildsFitsTheCamerasAllowance) {
  RecordingRenderDevice device;
  GrassField field;
  field.LoadGrassMap(ground_.nX, nullptr, 0);
  field.BuildGrass(device, ground_, [] { return kRandomMax; });
  ASSERT_EQ(static_cast<size_t>(ground_.nX * ground_.nX * 7), field.clumps.size());
  const GrassShaderConstants k = GrassShaderConstantsFor(0, D3DXMATRIX(), D3DXMATRIX());
  float sway[3];
  for (int axis = 0; axis < 3; ++axis) {
    sway[axis] = 0;
    for (int wave = 0; wave < 4; ++wave) sway[axis] += std::fabs(k.c[11 + axis][wave]) / 4;
  }
  const std::vector<GrassVertex> vertices = device.Contents<GrassVertex>(field.buffer.get());
  ASSERT_EQ(field.clumps.size() * kGrassVerticesPerClump, vertices.size());
  float tallest = 0, widest = 0;
  for (size_t first = 0; first < vertices.size(); first += kGrassVerticesPerClump) {
    // Two crossed quads, four times the world's size: the foot in the middle of their spans.
    D3DXVECTOR3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (size_t i = first; i < first + kGrassVerticesPerClump; ++i) {
      const D3DXVECTOR3 p(vertices[i].x / 4, vertices[i].y / 4, vertices[i].z / 4);
      for (int a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], p[a]);
        high[a] = std::max(high[a], p[a]);
      }
    }
    const D3DXVECTOR3 foot = (low + high) * 0.5f;
    tallest = std::max(tallest, high.y + sway[1] - std::max(Ground(foot.x, foot.z), Height(foot.x, foot.z)));
    widest = std::max({widest, high.x - foot.x + sway[0], high.z - foot.z + sway[2]});
  }
  EXPECT_GT(tallest, 10.0f);
  EXPECT_LE(tallest, kTallestClump);
  EXPECT_LE(widest, kClumpReach);
}

TEST_F(LandscapeMedia, TracksStayAboveTheGroundAndInsideTheHills) {
  TrackSet set;
  set.SetRecords(tracks_);
  float crest = 1e9f;
  // The lowest of the hills' crests: the top of each radial column of the skirt.
  const ModelMesh& hills = models_[0].meshes[0];
  const size_t columns = 4 * 59, rows = hills.vertices.size() / columns;
  for (size_t i = 0; i < columns; ++i) {
    float top = -1e9f;
    for (size_t k = 0; k < rows; ++k) top = std::max(top, hills.vertices[k * columns + i].y);
    crest = std::min(crest, top);
  }
  for (int t = 0; t < 22; ++t) {
    for (int s = 0; s < set.tracks[t].segmentCount; ++s) {
      const D3DXVECTOR3 controls[4] = {
          PositionOf(tracks_[t].points[3 * s]), PositionOf(tracks_[t].points[3 * s + 1]),
          PositionOf(tracks_[t].points[3 * s + 2]), PositionOf(tracks_[t].points[3 * s + 3])};
      for (int i = 0; i <= 100; ++i) {
        D3DXVECTOR3 p;
        BezierPoint(&p, 1 - i / 100.0f, controls);
        if (t < 5)
          ASSERT_GE(p.y - Ground(p.x, p.z), kPathClearance - 0.01f) << t << " " << s << " " << i;
        else
          ASSERT_GE(p.y - HighestClumpTop(p.x, p.z), kOverBlossoms - 0.05f) << t << " " << s << " " << i;
        EXPECT_LE(std::fabs(p.x), 198.0f) << t;
        EXPECT_LE(std::fabs(p.z), 198.0f) << t;
        EXPECT_LT(p.y, crest - 20) << t;
      }
    }
  }
  // The butterflies fly 4 to 7 above their paths.
  for (int k = 0; k < kButterflyKinds; ++k) {
    const InstanceRecord& b = map_.instances[kButterflyFirstInstance + k];
    EXPECT_GE(-b.offsetY, 4.05f);
    EXPECT_LE(-b.offsetY, 7.2f);
  }
  EXPECT_GT(crest, kHighestCamera);
}

TEST_F(LandscapeMedia, FlightsLastTenToFortySecondsAndKeepTheClockInView) {
  TrackSet set;
  set.SetRecords(tracks_);
  const D3DXVECTOR3 dial(0, DialPlaneHeight(kDialZ), kDialZ);
  for (int t = 5; t < 22; ++t) {
    set.useTargets = 1;
    set.turnRate = kCameraTurnRate;
    ASSERT_EQ(0, set.StartTrack(t, 0));
    int frames = 0, framed = 0;
    const FixedView* fixed = nullptr;
    for (const FixedView& view : kFixedViews)
      if (view.track == t) fixed = &view;
    // 50 ms frames until the mover runs past the end, as the camera plays it.
    while (!set.finished && frames < 20000) {
      set.AdvanceTrack(0.5f);
      ++frames;
      float x, y;
      const float yaw = fixed ? fixed->yaw : set.yaw, pitch = fixed ? fixed->pitch : set.pitch;
      if (OnScreen(D3DXVECTOR3(set.x, set.y, set.z), yaw, pitch, dial, &x, &y) && std::fabs(x) < 0.85f &&
          std::fabs(y) < 0.85f)
        ++framed;
    }
    const float seconds = frames * 0.05f;
    EXPECT_GE(seconds, 10.0f) << t;
    EXPECT_LE(seconds, 40.0f) << t;
    EXPECT_GE(framed, (fixed ? 1.0f : 0.5f) * frames)
        << "track " << t << ": the dial in view " << framed << " of " << frames;
  }
}

// The level fixed view looks over the dial at the hills behind it: along its whole flight the
// backdrop's silhouette stays well below the top of the frame, so that the sky shows.
TEST_F(LandscapeMedia, TheLevelFixedViewSeesTheSkyOverTheBackdrop) {
  const FixedView& level = kFixedViews[1];
  ASSERT_EQ(18, level.track);
  TrackSet set;
  set.SetRecords(tracks_);
  ASSERT_EQ(0, set.StartTrack(level.track, 0));
  float highest = -1e9f;
  while (!set.finished) {
    const D3DXVECTOR3 eye(set.x, set.y, set.z);
    for (int model : {0, 1})
      for (const ModelMesh& mesh : models_[model].meshes)
        for (const EmdVertex& v : mesh.vertices) {
          float x, y;
          if (OnScreen(eye, level.yaw, level.pitch, D3DXVECTOR3(v.x, v.y, v.z), &x, &y) && std::fabs(x) <= 1)
            highest = std::max(highest, y);
        }
    set.AdvanceTrack(5.0f);
  }
  EXPECT_LT(highest, 0.75f);  // an eighth of the frame or more is sky
}

// The butterflies are seen: large enough for a camera passing by, small enough for butterflies,
// flying over the blossoms, and several flights pass close to their paths with them in view.
TEST_F(LandscapeMedia, CameraFlightsPassTheButterfliesWithThemInView) {
  for (int k = 0; k < kButterflyKinds; ++k) {
    const InstanceRecord& b = map_.instances[kButterflyFirstInstance + k];
    const int slot = b.model;
    // The scene scales the model to the instance's size in height, and all else with it.
    const float wingspan = (High(slot).z - Low(slot).z) * b.size / (High(slot).y - Low(slot).y);
    EXPECT_GE(wingspan, 5.0f) << k;
    EXPECT_LE(wingspan, 8.0f) << k;
  }
  // Where the butterflies fly: their paths, lifted by their offsets.
  std::vector<D3DXVECTOR3> flown;
  for (int k = 0; k < kButterflyKinds; ++k) {
    const InstanceRecord& b = map_.instances[kButterflyFirstInstance + k];
    const TrackRecord& path = tracks_[b.trackIndex];
    for (size_t s = 0; s + 3 < path.points.size(); s += 3) {
      const D3DXVECTOR3 controls[4] = {PositionOf(path.points[s]), PositionOf(path.points[s + 1]),
                                       PositionOf(path.points[s + 2]), PositionOf(path.points[s + 3])};
      for (int i = 0; i < 8; ++i) {
        D3DXVECTOR3 p;
        BezierPoint(&p, 1 - i / 8.0f, controls);
        p -= D3DXVECTOR3(b.offsetX, b.offsetY, b.offsetZ);
        // Over the tallest blossoms.
        EXPECT_GT(p.y - HighestClumpTop(p.x, p.z), 0.0f) << k;
        flown.push_back(p);
      }
    }
  }
  TrackSet set;
  set.SetRecords(tracks_);
  int passing = 0;
  for (int t = 5; t < 22; ++t) {
    set.useTargets = 1;
    set.turnRate = kCameraTurnRate;
    ASSERT_EQ(0, set.StartTrack(t, 0));
    bool seen = false;
    while (!set.finished && !seen) {
      set.AdvanceTrack(2.0f);
      float yaw = set.yaw, pitch = set.pitch;
      for (const FixedView& view : kFixedViews)
        if (view.track == t) yaw = view.yaw, pitch = view.pitch;
      const D3DXVECTOR3 eye(set.x, set.y, set.z);
      for (const D3DXVECTOR3& p : flown) {
        const D3DXVECTOR3 d = p - eye;
        float x, y;
        if (D3DXVec3Length(&d) < 45 && OnScreen(eye, yaw, pitch, p, &x, &y) && std::fabs(x) < 0.9f &&
            std::fabs(y) < 0.9f)
          seen = true;
      }
    }
    passing += seen;
  }
  EXPECT_GE(passing, 5);
}

TEST_F(LandscapeMedia, ButterfliesFlyTheirPathsAndTheirKeysCoverTheBeat) {
  ASSERT_EQ(11u, map_.models.size());
  ASSERT_EQ(11u, map_.instances.size());
  const std::vector<uint8_t> bytes = Media("Models/butterfly.esa");
  for (int k = 0; k < kButterflyKinds; ++k) {
    const int slot = 2 + k;
    EXPECT_EQ("butterfly.esa", map_.models[slot].animation);
    ASSERT_EQ(3u, models_[slot].bones.size());
    EsaAnimation beat;
    ASSERT_EQ(kModelOk, ReadEsa(bytes.data(), bytes.size(), 3, &beat));
    EXPECT_GT(beat.length, 0);
    for (const BoneKeys& bone : beat.bones) {
      ASSERT_FALSE(bone.rotations.empty());
      EXPECT_EQ(0, bone.rotations.front().time);
      EXPECT_GE(bone.rotations.back().time, beat.length);
      EXPECT_GE(bone.positions.back().time, beat.length);
      EXPECT_EQ(static_cast<size_t>(beat.length / beat.keyStep + 1), bone.rotations.size());
    }
    const InstanceRecord& b = map_.instances[kButterflyFirstInstance + k];
    EXPECT_EQ(slot, b.model);
    ASSERT_GE(b.trackIndex, 0);
    ASSERT_LT(b.trackIndex, 5);
    EXPECT_LT(b.startSegment, static_cast<int>(tracks_[b.trackIndex].points.size() / 3));
    EXPECT_GE(b.animationTime, 0.0f);
    EXPECT_LE(b.animationTime, static_cast<float>(beat.length));
  }
  EXPECT_EQ(8, kButterflyKinds);
}

TEST_F(LandscapeMedia, ModelsStandWhereTheyWereMade) {
  for (int i : {0, 1}) {
    // The hills and the mountains: placed at their box centre, sized to their height, unturned.
    const InstanceRecord& r = map_.instances[i];
    const D3DXVECTOR3 centre = (Low(r.model) + High(r.model)) * 0.5f;
    EXPECT_NEAR(centre.x, r.x, 1e-3f);
    EXPECT_NEAR(centre.y, r.y, 1e-3f);
    EXPECT_NEAR(centre.z, r.z, 1e-3f);
    EXPECT_EQ(High(r.model).y - Low(r.model).y, r.size);
    EXPECT_EQ(-1, r.trackIndex);
  }
  // The dial's plate is centred on its own middle and stands on the ground's plane, tilted.
  const InstanceRecord& plate = map_.instances[kDialInstance];
  const D3DXVECTOR3 centre = (Low(plate.model) + High(plate.model)) * 0.5f;
  EXPECT_NEAR(0.0f, D3DXVec3Length(&centre), 1e-3f);
  EXPECT_NEAR(DialPlaneHeight(plate.z), plate.y, 1e-3f);
  D3DXMATRIX tilt;
  D3DXMatrixRotationX(&tilt, kTiltDegrees * kRadiansPerDegree);
  EXPECT_EQ(tilt, plate.orientation);
  EXPECT_NEAR(2 * kPlateRadius, High(plate.model).x - Low(plate.model).x, 1e-3f);
  // A butterfly turns about the middle of its body: its box is centred there.
  for (int k = 0; k < kButterflyKinds; ++k) {
    const int slot = 2 + k;
    const D3DXVECTOR3 middle = (Low(slot) + High(slot)) * 0.5f;
    EXPECT_NEAR(0.0f, D3DXVec3Length(&middle), 0.01f) << k;
    EXPECT_GT(High(slot).y - Low(slot).y, 0.0f) << k;
  }
}

}  // namespace
