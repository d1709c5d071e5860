// ObjectsTest: the placed objects' tests' common ground: the piece fixture, the fixture tracks
// (their display in the fixture's pool) and an archive with the fixture map's models ("box.emd" two quads 2
// high, "wing.emd" two bones 2 high with "wing.esa", 200 ms long).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "media_archive.h"
#include "piece_fixture.h"
#include "rar_writer.h"
#include "scene_objects.h"

class ObjectsTest : public PieceTest {
 protected:
  void SetUp() override;
  // The fixture map with its instances as given.
  int32_t Load(const MapFile& map);

  TrackSet tracks;
  SceneObjects objects;
  RarWriter writer;
  MediaArchive media;
};
