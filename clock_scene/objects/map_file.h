// InstanceRecord, MapModel, MapFile, ReadMap, WriteMap, HasTextForm, WriteMapText, ReadMapText: the placed-object
// file "Map.emp" and its text form.
//
// How to call: bytes and a length in, a result out; opening files belongs to the caller.
//     MapFile map;
//     if (ReadMap(bytes, size, &map) == 0) { use(map.models, map.instances); }
// The file is little-endian without header or padding: int32 M, per model two zero-terminated names
// (the mesh, then the animation or "none", both under "Models\"), int32 K, then K records of 35
// four-byte values in the order of InstanceRecord.
//
// Limits and bad input: at most kMaxModelSlots models with names of at most kMaxSlotNameLength
// characters, at most kMaxInstances instances, every float of a record (position, size,
// orientation, fog, distance, animation, track offset) a finite number. A file that breaks one of
// these or ends inside a record yields kMapFileFail with *out untouched. Whether an instance's model,
// track and start segment exist is for the loader to judge once the models and tracks are loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d_codes.h"
#include "d3dx8math.h"

constexpr int32_t kMapFileOk = 0;
constexpr int32_t kMapFileFail = kErrFail;
constexpr int kMaxModelSlots = 50;
constexpr int kMaxInstances = 200;
constexpr int kMaxSlotNameLength = 99;
constexpr int kInstanceRecordBytes = 35 * 4;
constexpr int32_t kDefaultAlphaReference = 50;
constexpr char kNoAnimation[] = "none";

// The fields of one instance that the file holds, in file order.
struct InstanceRecord {
  float x = 0, y = 0, z = 0;  // for a track-bound instance: where it stood when the offset was taken
  float size = 0;             // height of the model in world units
  D3DXMATRIX orientation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // before the model's own turn
  float fogStart = 0, fogEnd = 0;                                          // fog start -1: no fog of its own
  float maxDistance = 0;                                                   // -1: drawn at any depth
  float animationTime = 0;
  int32_t spare = 0;
  int32_t hold = 0;  // 1: a track-bound instance keeps its own height and its extra angles
  float animationSpeed = 0;
  float offsetX = 0, offsetY = 0, offsetZ = 0;  // it stands at the track position minus this
  int32_t trackIndex = -1;
  int32_t startSegment = 0;
  int32_t cameraFollow = 0;
  int32_t sphereMap = 0;
  int32_t model = 0;
};

struct MapModel {
  std::string mesh;
  std::string animation = kNoAnimation;
  int32_t alphaReference = kDefaultAlphaReference;  // kept by the text form only
};

struct MapFile {
  std::vector<MapModel> models;
  std::vector<InstanceRecord> instances;
};

int32_t ReadMap(const uint8_t* data, size_t size, MapFile* out);
// Exactly the layout above; WriteMap(ReadMap(bytes)) gives back any file it wrote.
std::vector<uint8_t> WriteMap(const MapFile& map);

// Whether the map can be written in the text form: every name one word of 1 to 99 characters
// without blanks or control characters, every alpha reference 0 .. 255.
bool HasTextForm(const MapFile& map);
// The model count; per model a line of mesh, animation and alpha reference; the instance count;
// per instance a line of its 35 values in file order. Numbers read back to the same values.
std::string WriteMapText(const MapFile& map);
// Whitespace-separated words in that order, with the binary reader's limits.
int32_t ReadMapText(const std::string& text, MapFile* out);
