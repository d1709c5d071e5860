/*
 * Turns a placed-object map into bytes or text and back. ForEachField holds the order of a
 * record's values once, and the small reader and writer structs passed to it do the input or
 * output, so the four conversions cannot disagree about the layout. Both readers fill a local map,
 * check counts, names and numbers as they go, and move it to the caller's only after the last
 * record has passed. The writers check nothing, so a caller has to ask HasTextForm before
 * WriteMapText.
 */
#include "map_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "byte_fields.h"
#include "text_words.h"

namespace {

// Two empty names still take their two terminating zeros, so a count of 50 needs at least 100
// bytes left.
constexpr uint64_t kModelMinBytes = 2;

// The record's values in file order, as four-byte words: which are int32 and where each lives.
template <typename Visit>
void ForEachField(InstanceRecord& r, Visit visit) {
  // The groups add up to the 35 values of kInstanceRecordBytes: 4 + 16 + 4 + 2 + 4 + 5. Changing a
  // group changes both file formats.
  float* floats1[] = {&r.x, &r.y, &r.z, &r.size};
  for (float* f : floats1) visit(f);
  for (int i = 0; i < 16; ++i) visit(&r.orientation.m[i / 4][i % 4]);
  float* floats2[] = {&r.fogStart, &r.fogEnd, &r.maxDistance, &r.animationTime};
  for (float* f : floats2) visit(f);
  visit(&r.spare);
  visit(&r.hold);
  float* floats3[] = {&r.animationSpeed, &r.offsetX, &r.offsetY, &r.offsetZ};
  for (float* f : floats3) visit(f);
  int32_t* ints[] = {&r.trackIndex, &r.startSegment, &r.cameraFollow, &r.sphereMap, &r.model};
  for (int32_t* i : ints) visit(i);
}

// Once a read fails, ok stays false and the remaining fields keep their defaults, so the caller
// tests it once per record.
struct FieldReader {
  ByteReader& in;
  bool ok = true;
  void operator()(float* f) { ok = ok && in.F32(f); }
  void operator()(int32_t* i) { ok = ok && in.I32(i); }
};

struct FieldWriter {
  ByteWriter& out;
  void operator()(const float* f) { out.F32(*f); }
  void operator()(const int32_t* i) { out.I32(*i); }
};

struct TextFieldReader {
  TextWords& in;
  bool ok = true;
  void operator()(float* f) { ok = ok && in.Float(f); }
  void operator()(int32_t* i) {
    long v = 0;
    // Where long has 64 bits a word can exceed int32, so the range is tested before the cast.
    ok = ok && in.Int(&v) && v >= INT32_MIN && v <= INT32_MAX;
    *i = static_cast<int32_t>(v);
  }
};

struct TextFieldWriter {
  std::string& line;
  // Nine significant digits are enough for any finite float to read back as the same value.
  void operator()(const float* f) { Add("%.9g", static_cast<double>(*f)); }
  void operator()(const int32_t* i) { Add("%d", *i); }
  template <typename T>
  void Add(const char* format, T value) {
    char word[32];
    std::snprintf(word, sizeof word, format, value);
    // A blank goes only before a word that follows another, so the line must start empty for each
    // record.
    if (!line.empty()) line += ' ';
    line += word;
  }
};

// False for a record holding a float that is not a finite number: no editor makes one, and the
// drawing turns fog depths into colour bytes.
bool FiniteRecord(InstanceRecord& r) {
  bool finite = true;
  ForEachField(r, [&finite](auto* field) {
    if constexpr (std::is_same_v<decltype(field), float*>) finite = finite && std::isfinite(*field);
  });
  return finite;
}

bool NameFits(const std::string& name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxSlotNameLength)) return false;
  // Read as unsigned, bytes from 0x80 up pass; as signed char they would be negative and count as
  // blanks.
  for (unsigned char c : name)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

}  // namespace

int32_t ReadMap(const uint8_t* data, size_t size, MapFile* out) {
  ByteReader in(data, size);
  uint32_t modelCount, instanceCount;
  // The bytes left must cover the claimed count before resize allocates for it.
  if (!in.U32(&modelCount) || modelCount > kMaxModelSlots ||
      !(CheckedSize(modelCount) * kModelMinBytes).FitsIn(in.Left()))
    return kMapFileFail;
  MapFile map;
  map.models.resize(modelCount);
  for (MapModel& model : map.models)
    if (!ReadTextField(in, &model.mesh, kMaxSlotNameLength) ||
        !ReadTextField(in, &model.animation, kMaxSlotNameLength))
      return kMapFileFail;
  if (!in.U32(&instanceCount) || instanceCount > kMaxInstances ||
      !(CheckedSize(instanceCount) * kInstanceRecordBytes).FitsIn(in.Left()))
    return kMapFileFail;
  map.instances.resize(instanceCount);
  for (InstanceRecord& record : map.instances) {
    FieldReader reader{in};
    ForEachField(record, [&reader](auto* field) { reader(field); });
    if (!reader.ok || !FiniteRecord(record)) return kMapFileFail;
  }
  *out = std::move(map);
  // Bytes left after the last record are not looked at, so a longer file is accepted.
  return kMapFileOk;
}

std::vector<uint8_t> WriteMap(const MapFile& map) {
  ByteWriter out;
  out.I32(static_cast<int32_t>(map.models.size()));
  for (const MapModel& model : map.models) {
    out.Name(model.mesh.c_str());
    out.Name(model.animation.c_str());
  }
  out.I32(static_cast<int32_t>(map.instances.size()));
  // Copied because ForEachField hands out pointers to non-const fields.
  for (InstanceRecord record : map.instances) {
    FieldWriter writer{out};
    ForEachField(record, [&writer](auto* field) { writer(field); });
  }
  return std::move(out.bytes);
}

bool HasTextForm(const MapFile& map) {
  for (const MapModel& model : map.models)
    if (!NameFits(model.mesh) || !NameFits(model.animation) || model.alphaReference < 0 ||
        model.alphaReference > 255)
      return false;
  return true;
}

std::string WriteMapText(const MapFile& map) {
  std::string text;
  AppendLine(&text, "%u", static_cast<unsigned>(map.models.size()));
  for (const MapModel& model : map.models)
    AppendLine(&text, "%s %s %d", model.mesh.c_str(), model.animation.c_str(), model.alphaReference);
  AppendLine(&text, "%u", static_cast<unsigned>(map.instances.size()));
  for (InstanceRecord record : map.instances) {
    std::string line;
    TextFieldWriter writer{line};
    ForEachField(record, [&writer](auto* field) { writer(field); });
    text += line;
    text += '\n';
  }
  return text;
}

int32_t ReadMapText(const std::string& text, MapFile* out) {
  TextWords in(text);
  long modelCount, instanceCount;
  if (!in.Int(&modelCount) || modelCount < 0 || modelCount > kMaxModelSlots) return kMapFileFail;
  MapFile map;
  map.models.resize(static_cast<size_t>(modelCount));
  for (MapModel& model : map.models) {
    long alpha;
    if (!in.Word(&model.mesh) || !in.Word(&model.animation) || !in.Int(&alpha)) return kMapFileFail;
    // A map read here therefore passes HasTextForm and can be written again.
    if (!NameFits(model.mesh) || !NameFits(model.animation) || alpha < 0 || alpha > 255) return kMapFileFail;
    model.alphaReference = static_cast<int32_t>(alpha);
  }
  if (!in.Int(&instanceCount) || instanceCount < 0 || instanceCount > kMaxInstances) return kMapFileFail;
  map.instances.resize(static_cast<size_t>(instanceCount));
  for (InstanceRecord& record : map.instances) {
    TextFieldReader reader{in};
    ForEachField(record, [&reader](auto* field) { reader(field); });
    if (!reader.ok || !FiniteRecord(record)) return kMapFileFail;
  }
  *out = std::move(map);
  return kMapFileOk;
}
