/*
 * Builds the common starting point of the object tests, tracks and a model archive in memory, and
 * loads maps through their binary form, so Load relies on SetUp having run.
 */
#include "objects_test_support.h"

#include "model_writer.h"
#include "sample_models.h"
#include "scene_fixtures.h"
#include "scene_media.h"

void ObjectsTest::SetUp() {
  // With a zero normal and a distance of 1, each plane gives 1 for any point, so nothing is
  // culled.
  for (Plane& plane : context.frustum) plane = Plane{0, 0, 0, 1};
  tracks.displayPool = &buffers;
  tracks.SetRecords(SmallTracks());
  objects.trackSet = &tracks;
  writer.AddFile("Models\\box.emd", WriteEmd(TwoQuadModel("box.jpg", "box.tga")));
  writer.AddFile("Models\\wing.emd", WriteEmd(TwoBoneModel()));
  writer.AddFile("Models\\wing.esa", WriteEsa(TwoBoneAnimation()));
  writer.AddFile("Texture\\box.jpg", {'j'});
  media = SceneMedia({writer.Bytes().data(), static_cast<uint32_t>(writer.Bytes().size()), 0});
}

int32_t ObjectsTest::Load(const MapFile& map) {
  const std::vector<uint8_t> bytes = WriteMap(map);
  return objects.LoadMap(context, media, "Data/Map.emp", bytes.data(), static_cast<uint32_t>(bytes.size()));
}
