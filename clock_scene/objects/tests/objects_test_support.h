// ObjectsTest: the placed objects' tests' common ground: the recording device, the fixture tracks
// and an archive with the fixture map's models ("box.emd" two quads 2 high, "wing.emd" two bones
// 2 high with "wing.esa", 200 ms long).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "media_archive.h"
#include "rar_writer.h"
#include "recording_render_device.h"
#include "scene_objects.h"

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The fixture map with its instances as given.
  int32_t Load(const MapFile& map);

  RecordingRenderDevice device;
  TrackSet tracks;
  SceneObjects objects;
  RarWriter writer;
  MediaArchive media;
};
