/*
 * Stands in for a Direct3D 8 device in tests: setters store their values and log a text line,
 * creations build plain records, and draws snapshot the stored state. Creations first ask Fails,
 * so a test can make them fail in advance; a failure is logged and leaves the out pointer null.
 * Objects are checked for life as they are bound, locked or released, and a breach is reported to
 * GoogleTest while the call still runs on. Records stay in their vectors after the last release,
 * marked rather than erased, so stale pointers can still be examined and the live counts come from
 * those marks.
 */
#include "recording_render_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Upper-case digits without padding: 255 gives "0xFF" and 0 gives "0x0". The longest result, ten
// characters and the terminator, fits the array.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// The stand-ins of the back buffer and the automatic depth buffer have ids 0 and -1.
std::string SurfaceName(const IDirect3DSurface8* surface) {
  // Null has to be ruled out before the id is read. Surfaces made later number from 1, so they
  // never meet the two reserved ids.
  if (!surface) return "s-";
  if (surface->id == 0) return "back";
  if (surface->id == -1) return "depth";
  return "s" + std::to_string(surface->id);
}

std::string BufferName(const IDirect3DVertexBuffer8* buffer) {
  // Null is a legal argument here, since unbinding a stream passes it; the prefix v or i keeps the
  // two kinds of buffer apart in the log although both count from 1.
  return buffer ? "v" + std::to_string(buffer->id) : "v-";
}

std::string BufferName(const IDirect3DIndexBuffer8* buffer) {
  return buffer ? "i" + std::to_string(buffer->id) : "i-";
}

// A call that hands the device an object whose last reference is gone: on Direct3D 8 a freed
// object, so the test that made the call fails.
template <typename Object>
void ExpectAlive(const Object* object, const std::string& call) {
  // Null passes, because it means unbinding. ADD_FAILURE does not stop the test: the caller goes
  // on and records the call, so the log still shows what happened afterwards.
  if (object && object->released) ADD_FAILURE() << call << ": its last reference was already released";
}

}  // namespace

// Only the addresses of the two surface members are taken in the initialiser list, which is fine
// although those members are constructed later. Their counts are set in the body, once they exist.
RecordingRenderDevice::RecordingRenderDevice() : renderTarget(&backBuffer_), depthSurface(&autoDepth_) {
  // The device's own reference to each of its surfaces, and one more to each while it is in use.
  backBuffer_.references = autoDepth_.references = 2;
  const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  // Seeds the transforms so that a draw made before any SetTransform records identity matrices for
  // these types.
  for (TransformType type : {TransformType::World, TransformType::View, TransformType::Projection,
                             TransformType::Texture0, TransformType::Texture1})
    transforms[type] = identity;
  // The back buffer keeps its default id 0; this one needs another so that SurfaceName can tell
  // the two apart.
  autoDepth_.id = -1;
  // The sizes are copied once, here. A test that changes viewport afterwards changes what
  // GetViewport answers but not the size of these surfaces.
  backBuffer_.width = autoDepth_.width = static_cast<int>(viewport.width);
  backBuffer_.height = autoDepth_.height = static_cast<int>(viewport.height);
}

// The names become part of the log lines that tests compare, so renaming one changes expected
// text. There is no default label: a value without a case leaves the switch and is printed by
// number, as "RenderState" followed by its decimal value.
std::string RecordingRenderDevice::Name(RenderState state) {
  switch (state) {
    case RenderState::ZEnable: return "ZEnable";
    case RenderState::FillMode: return "FillMode";
    case RenderState::ShadeMode: return "ShadeMode";
    case RenderState::ZWriteEnable: return "ZWriteEnable";
    case RenderState::AlphaTestEnable: return "AlphaTestEnable";
    case RenderState::SrcBlend: return "SrcBlend";
    case RenderState::DestBlend: return "DestBlend";
    case RenderState::CullMode: return "CullMode";
    case RenderState::ZFunc: return "ZFunc";
    case RenderState::AlphaRef: return "AlphaRef";
    case RenderState::AlphaFunc: return "AlphaFunc";
    case RenderState::DitherEnable: return "DitherEnable";
    case RenderState::AlphaBlendEnable: return "AlphaBlendEnable";
    case RenderState::FogEnable: return "FogEnable";
    case RenderState::SpecularEnable: return "SpecularEnable";
    case RenderState::FogColor: return "FogColor";
    case RenderState::FogTableMode: return "FogTableMode";
    case RenderState::FogStart: return "FogStart";
    case RenderState::FogEnd: return "FogEnd";
    case RenderState::FogDensity: return "FogDensity";
    case RenderState::Lighting: return "Lighting";
    case RenderState::Ambient: return "Ambient";
    case RenderState::FogVertexMode: return "FogVertexMode";
    case RenderState::ColorVertex: return "ColorVertex";
    case RenderState::NormalizeNormals: return "NormalizeNormals";
  }
  return "RenderState" + std::to_string(static_cast<uint32_t>(state));
}

std::string RecordingRenderDevice::Name(StageState state) {
  switch (state) {
    case StageState::ColorOp: return "ColorOp";
    case StageState::ColorArg1: return "ColorArg1";
    case StageState::ColorArg2: return "ColorArg2";
    case StageState::AlphaOp: return "AlphaOp";
    case StageState::AlphaArg1: return "AlphaArg1";
    case StageState::AlphaArg2: return "AlphaArg2";
    case StageState::TexCoordIndex: return "TexCoordIndex";
    case StageState::AddressU: return "AddressU";
    case StageState::AddressV: return "AddressV";
    case StageState::MagFilter: return "MagFilter";
    case StageState::MinFilter: return "MinFilter";
    case StageState::MipFilter: return "MipFilter";
    case StageState::TextureTransformFlags: return "TextureTransformFlags";
  }
  return "StageState" + std::to_string(static_cast<uint32_t>(state));
}

std::string RecordingRenderDevice::Name(TransformType type) {
  switch (type) {
    case TransformType::View: return "View";
    case TransformType::Projection: return "Projection";
    case TransformType::Texture0: return "Texture0";
    case TransformType::Texture1: return "Texture1";
    case TransformType::World: return "World";
  }
  return "Transform" + std::to_string(static_cast<uint32_t>(type));
}

// Used for the first word after the call name in the draw lines, as in "DrawPrimitive TriangleList
// 0 12".
std::string RecordingRenderDevice::Name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::PointList: return "PointList";
    case PrimitiveType::LineList: return "LineList";
    case PrimitiveType::LineStrip: return "LineStrip";
    case PrimitiveType::TriangleList: return "TriangleList";
    case PrimitiveType::TriangleStrip: return "TriangleStrip";
    case PrimitiveType::TriangleFan: return "TriangleFan";
  }
  return "Primitive" + std::to_string(static_cast<uint32_t>(type));
}

std::string RecordingRenderDevice::FormatName(uint32_t format) {
  // Larger values are taken as four-character codes, stored lowest byte first: 0x31545844 holds
  // the bytes 44 58 54 31 and gives "DXT1". Smaller values are printed as decimal numbers.
  if (format > 0xFFFF) {
    char text[5] = {static_cast<char>(format), static_cast<char>(format >> 8), static_cast<char>(format >> 16),
                    static_cast<char>(format >> 24), 0};
    return text;
  }
  return std::to_string(format);
}

std::string RecordingRenderDevice::ObjectName(const IDirect3DTexture8* texture) {
  return texture ? "t" + std::to_string(texture->id) : "t-";
}

std::string RecordingRenderDevice::ObjectName(const IDirect3DSurface8* surface) {
  return SurfaceName(surface);
}

// Matches plain text, not whole words: "SetTexture" also finds the SetTextureStageState lines,
// while "SetTexture " with its space finds only the bindings. In the same way "Release t1" finds
// "Release t10" too. An empty prefix returns the whole log, and the order of the calls is kept.
std::vector<std::string> RecordingRenderDevice::Calls(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  return lines;
}

// Counts objects, not references: a texture with three references left adds one. The device's own
// surfaces are the exception, where each outstanding reference adds one. At the start the back
// buffer has 2 references, so 2 - 1 - 1 adds 0; after one GetRenderTarget it has 3 and adds 1
// until that reference is released.
int RecordingRenderDevice::LiveObjects() const {
  int live = 0;
  for (const auto& t : textures) live += !t->released;
  for (const auto& s : surfaces) live += !s->released;
  for (const auto& v : vertexBuffers) live += !v->released;
  for (const auto& i : indexBuffers) live += !i->released;
  for (const VertexShaderRecord& shader : vertexShaders) live += !shader.deleted;
  // The device holds one reference to each of its own surfaces, and one to each surface in use.
  live += backBuffer_.references - 1 - (renderTarget == &backBuffer_);
  // When another depth surface is in use, the comparison is false and SetRenderTarget has already
  // dropped the in-use reference, so the sum is 1 - 1 - 0 and still comes to 0.
  live += autoDepth_.references - 1 - (depthSurface == &autoDepth_);
  return live;
}

int RecordingRenderDevice::LiveDefaultPoolObjects() const {
  int live = 0;
  // Depth surfaces and the levels of default-pool textures live in the default pool too.
  for (const auto& t : textures) live += !t->released && t->pool == kPoolDefault;
  // A surface without a texture came from CreateDepthSurface and counts at once; a texture level
  // counts only if its texture is in the default pool. Vertex shaders and references to the
  // device's own surfaces are left out of this count.
  for (const auto& s : surfaces) live += !s->released && (!s->texture || s->texture->pool == kPoolDefault);
  for (const auto& v : vertexBuffers) live += !v->released && v->pool == kPoolDefault;
  for (const auto& i : indexBuffers) live += !i->released && i->pool == kPoolDefault;
  return live;
}

// Reads the copy taken at the draw, so states set later do not change the answer. The lookup uses
// find because operator[] would insert an entry and cannot be called on a const map.
uint32_t RecordingRenderDevice::DrawState::RenderStateOf(RenderState state) const {
  const auto found = renderStates.find(state);
  return found == renderStates.end() ? 0 : found->second;
}

uint32_t RecordingRenderDevice::DrawState::StageStateOf(int stage, StageState state) const {
  const auto found = stageStates.find({stage, state});
  return found == stageStates.end() ? 0 : found->second;
}

// The value in force now, as opposed to the one frozen in a DrawState. GetRenderState answers
// through this too, so code that saves and restores a state sees 0 for one never set.
uint32_t RecordingRenderDevice::RenderStateOf(RenderState state) const {
  const auto found = renderStates_.find(state);
  return found == renderStates_.end() ? 0 : found->second;
}

uint32_t RecordingRenderDevice::StageStateOf(int stage, StageState state) const {
  const auto found = stageStates_.find({stage, state});
  return found == stageStates_.end() ? 0 : found->second;
}

RecordingRenderDevice::VertexShaderRecord* RecordingRenderDevice::ShaderOf(uint32_t handle) {
  // Handles start at 0x10001 for element 0, so with two shaders 0x10001 and 0x10002 are accepted
  // and 0x10003 gives null. The first test also keeps the subtraction from wrapping below zero.
  // The pointer is into a vector and holds only until the next CreateVertexShader.
  return handle > 0x10000u && handle - 0x10000u <= vertexShaders.size() ? &vertexShaders[handle - 0x10001u] : nullptr;
}

// Each call uses up one planned failure: with failures at 2 the next two creations fail and the
// third succeeds. Call it exactly once per creation, or the count runs out early. GetSurfaceLevel
// does not ask it.
bool RecordingRenderDevice::Fails() {
  if (failures <= 0) return false;
  --failures;
  return true;
}

void RecordingRenderDevice::Write(std::string line) { log.push_back(std::move(line)); }

int RecordingRenderDevice::MaxTextureWidth() { return maxTextureWidth; }

// Answers from textureFormats alone, which is empty until a test fills it, so by default each
// format is refused. The display format only reaches the log.
bool RecordingRenderDevice::CanMakeTexture(uint32_t displayFormat, uint32_t format) {
  Write("CanMakeTexture " + FormatName(format) + " on " + FormatName(displayFormat));
  for (uint32_t f : textureFormats)
    if (f == format) return true;
  return false;
}

ViewportRecord RecordingRenderDevice::GetViewport() { return viewport; }

// Plain answers such as this one, the viewport and the texture width write nothing to the log, so
// polling them does not disturb tests that compare call lines.
int32_t RecordingRenderDevice::TestCooperativeLevel() { return cooperativeLevel; }

int32_t RecordingRenderDevice::CreateTextureFromImage(const void* bytes, size_t byteCount, int side, uint32_t format,
                                                      IDirect3DTexture8** out) {
  *out = nullptr;
  std::string line = "CreateTextureFromImage " + std::to_string(side) + " " + FormatName(format);
  // The failure is taken before a record is added, so a failed creation uses up no number: if the
  // first attempt fails and the second succeeds, the second is still t1.
  if (Fails()) {
    Write(line + " failed");
    return failure;
  }
  // Held by unique_ptr so that the address handed out stays valid when the vector grows.
  textures.push_back(std::make_unique<IDirect3DTexture8>());
  IDirect3DTexture8& texture = *textures.back();
  // Taken after the push, so numbering starts at 1. Released records stay in the vector, hence a
  // number is never used twice.
  texture.id = static_cast<int>(textures.size());
  texture.width = texture.height = side;
  texture.format = format;
  texture.pool = kPoolManaged;
  // The bytes are copied, so the caller may free its own after the call. The length is explicit
  // because image data can contain zero bytes.
  texture.image.assign(static_cast<const char*>(bytes), byteCount);
  *out = &texture;
  Write(line + " -> " + ObjectName(&texture));
  return kD3dOk;
}

// Shares the t numbering with CreateTextureFromImage. The pool is stored as given, since
// LiveDefaultPoolObjects depends on it, and image stays empty.
int32_t RecordingRenderDevice::CreateTexture(int width, int height, uint32_t usage, uint32_t format, uint32_t pool,
                                             IDirect3DTexture8** out) {
  *out = nullptr;
  std::string line = "CreateTexture " + std::to_string(width) + "x" + std::to_string(height) + " usage " +
                     std::to_string(usage) + " " + FormatName(format) + " pool " + std::to_string(pool);
  if (Fails()) {
    Write(line + " failed");
    return failure;
  }
  textures.push_back(std::make_unique<IDirect3DTexture8>());
  IDirect3DTexture8& texture = *textures.back();
  texture.id = static_cast<int>(textures.size());
  texture.width = width;
  texture.height = height;
  texture.usage = usage;
  texture.format = format;
  texture.pool = pool;
  *out = &texture;
  Write(line + " -> " + ObjectName(&texture));
  return kD3dOk;
}

int32_t RecordingRenderDevice::CreateDepthSurface(int width, int height, uint32_t format, IDirect3DSurface8** out) {
  *out = nullptr;
  std::string line =
      "CreateDepthSurface " + std::to_string(width) + "x" + std::to_string(height) + " " + FormatName(format);
  if (Fails()) {
    Write(line + " failed");
    return failure;
  }
  // Depth surfaces and the surfaces from GetSurfaceLevel share this vector and its numbers, so s2
  // may be of either kind. The texture pointer is left null, which is how LiveDefaultPoolObjects
  // knows a depth surface.
  surfaces.push_back(std::make_unique<IDirect3DSurface8>());
  IDirect3DSurface8& surface = *surfaces.back();
  surface.id = static_cast<int>(surfaces.size());
  surface.width = width;
  surface.height = height;
  surface.format = format;
  *out = &surface;
  Write(line + " -> " + SurfaceName(&surface));
  return kD3dOk;
}

int32_t RecordingRenderDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                                                  IDirect3DVertexBuffer8** out) {
  *out = nullptr;
  std::string line = "CreateVertexBuffer " + std::to_string(bytes) + " usage " + std::to_string(usage) + " fvf " +
                     Hex(fvf) + " pool " + std::to_string(pool);
  if (Fails()) {
    Write(line + " failed");
    return failure;
  }
  vertexBuffers.push_back(std::make_unique<IDirect3DVertexBuffer8>());
  IDirect3DVertexBuffer8& buffer = *vertexBuffers.back();
  buffer.id = static_cast<int>(vertexBuffers.size());
  // The new bytes are zero, so Contents reads zeros where a test's code never wrote. The size is
  // not changed after this, which keeps the pointer from Lock valid for the life of the device.
  buffer.data.resize(bytes);
  buffer.usage = usage;
  buffer.fvf = fvf;
  buffer.pool = pool;
  *out = &buffer;
  Write(line + " -> " + BufferName(&buffer));
  return kD3dOk;
}

// As for vertex buffers, but with a numbering of its own and no vertex format in the record or the
// log line.
int32_t RecordingRenderDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t pool,
                                                 IDirect3DIndexBuffer8** out) {
  *out = nullptr;
  std::string line = "CreateIndexBuffer " + std::to_string(bytes) + " usage " + std::to_string(usage) + " pool " +
                     std::to_string(pool);
  if (Fails()) {
    Write(line + " failed");
    return failure;
  }
  indexBuffers.push_back(std::make_unique<IDirect3DIndexBuffer8>());
  IDirect3DIndexBuffer8& buffer = *indexBuffers.back();
  buffer.id = static_cast<int>(indexBuffers.size());
  buffer.data.resize(bytes);
  buffer.usage = usage;
  buffer.pool = pool;
  *out = &buffer;
  Write(line + " -> " + BufferName(&buffer));
  return kD3dOk;
}

// Hands out the buffer's own storage from its first byte, so writes show in Contents at once, even
// before Unlock. Unlike the failures count, failLocks stays in force until the test clears it.
void* RecordingRenderDevice::Lock(IDirect3DVertexBuffer8* buffer) {
  ExpectAlive(buffer, "Lock " + BufferName(buffer));
  Write("Lock " + BufferName(buffer) + (failLocks ? " failed" : ""));
  return failLocks ? nullptr : buffer->data.data();
}

// Nothing is copied or checked against an earlier Lock; a test that cares about the pairing
// compares the log lines.
void RecordingRenderDevice::Unlock(IDirect3DVertexBuffer8* buffer) {
  ExpectAlive(buffer, "Unlock " + BufferName(buffer));
  Write("Unlock " + BufferName(buffer));
}

void* RecordingRenderDevice::Lock(IDirect3DIndexBuffer8* buffer) {
  ExpectAlive(buffer, "Lock " + BufferName(buffer));
  Write("Lock " + BufferName(buffer) + (failLocks ? " failed" : ""));
  return failLocks ? nullptr : buffer->data.data();
}

void RecordingRenderDevice::Unlock(IDirect3DIndexBuffer8* buffer) {
  ExpectAlive(buffer, "Unlock " + BufferName(buffer));
  Write("Unlock " + BufferName(buffer));
}

int32_t RecordingRenderDevice::CreateVertexShader(const uint32_t* declaration, const uint32_t* function,
                                                  uint32_t* handle) {
  *handle = 0;
  // The handle is already 0 at this point, so a failed creation leaves no stale handle with the
  // caller.
  if (Fails()) {
    Write("CreateVertexShader failed");
    return failure;
  }
  VertexShaderRecord record;
  // The caller passes no length, so tokens are copied up to and including the end marker, which
  // must be there. The loop condition only guards a null pointer, in which case the recorded list
  // stays empty.
  for (const uint32_t* token = declaration; token; ++token) {
    record.declaration.push_back(*token);
    if (*token == kVsdEnd) break;
  }
  // A vs.1.1 function ends with the token 0x0000FFFF.
  for (const uint32_t* token = function; token; ++token) {
    record.function.push_back(*token);
    if (*token == 0x0000FFFFu) break;
  }
  vertexShaders.push_back(std::move(record));
  // Real handles are never small flexible-format codes; these stand far above them.
  *handle = 0x10000u + static_cast<uint32_t>(vertexShaders.size());
  Write("CreateVertexShader -> " + Hex(*handle));
  return kD3dOk;
}

void RecordingRenderDevice::DeleteVertexShader(uint32_t handle) {
  Write("DeleteVertexShader " + Hex(handle));
  // A code that is not one of this device's handles is logged and otherwise ignored. A deleted
  // shader keeps its element, because removing it would shift the handles of the shaders after it.
  if (VertexShaderRecord* shader = ShaderOf(handle)) {
    if (shader->deleted) ADD_FAILURE() << "DeleteVertexShader " << Hex(handle) << ": already deleted";
    shader->deleted = true;
  }
}

// Makes a new record on each call, so asking twice for the same level gives two surfaces, each to
// be released separately. The texture's own reference count is not raised.
int32_t RecordingRenderDevice::GetSurfaceLevel(IDirect3DTexture8* texture, int level, IDirect3DSurface8** out) {
  *out = nullptr;
  ExpectAlive(texture, "GetSurfaceLevel " + ObjectName(texture));
  surfaces.push_back(std::make_unique<IDirect3DSurface8>());
  IDirect3DSurface8& surface = *surfaces.back();
  surface.id = static_cast<int>(surfaces.size());
  // Each level halves the size: level 2 of a 256x128 texture gives 64x32.
  surface.width = texture->width >> level;
  surface.height = texture->height >> level;
  surface.format = texture->format;
  surface.texture = texture;
  *out = &surface;
  Write("GetSurfaceLevel " + ObjectName(texture) + " " + std::to_string(level) + " -> " + SurfaceName(&surface));
  return kD3dOk;
}

void RecordingRenderDevice::Release(IDirect3DTexture8* texture) {
  // Both the "again" mark and the life check must come before DropReference; after it, an ordinary
  // last release would already look like a second one. The texture must not be null, as its flag
  // is read here. DropReference leaves a count of 0 alone, so an extra release does not make it
  // negative.
  Write("Release " + ObjectName(texture) + (texture->released ? " again" : ""));
  ExpectAlive(texture, "Release " + ObjectName(texture));
  DropReference(*texture);
}

void RecordingRenderDevice::Release(IDirect3DSurface8* surface) {
  Write("Release " + SurfaceName(surface) + (surface->released ? " again" : ""));
  ExpectAlive(surface, "Release " + SurfaceName(surface));
  DropReference(*surface);
}

void RecordingRenderDevice::Release(IDirect3DVertexBuffer8* buffer) {
  Write("Release " + BufferName(buffer) + (buffer->released ? " again" : ""));
  ExpectAlive(buffer, "Release " + BufferName(buffer));
  DropReference(*buffer);
}

void RecordingRenderDevice::Release(IDirect3DIndexBuffer8* buffer) {
  Write("Release " + BufferName(buffer) + (buffer->released ? " again" : ""));
  ExpectAlive(buffer, "Release " + BufferName(buffer));
  DropReference(*buffer);
}

// Logged even when the value is unchanged, so the number of lines counts the calls and not the
// changes.
void RecordingRenderDevice::SetRenderState(RenderState state, uint32_t value) {
  renderStates_[state] = value;
  Write("SetRenderState " + Name(state) + " " + std::to_string(value));
}

uint32_t RecordingRenderDevice::GetRenderState(RenderState state) { return RenderStateOf(state); }

void RecordingRenderDevice::SetTextureStageState(int stage, StageState state, uint32_t value) {
  // Stage and state together form the key, so the same state on two stages is kept apart.
  stageStates_[{stage, state}] = value;
  Write("SetTextureStageState " + std::to_string(stage) + " " + Name(state) + " " + std::to_string(value));
}

uint32_t RecordingRenderDevice::GetTextureStageState(int stage, StageState state) {
  return StageStateOf(stage, state);
}

// Replaces the whole matrix; tests that need more than the logged translation read it from
// transforms or from a draw's copy.
void RecordingRenderDevice::SetTransform(TransformType type, const D3DXMATRIX& matrix) {
  transforms[type] = matrix;
  // The fourth row is the translation, the part a reader of the log most often wants.
  Write("SetTransform " + Name(type) + " " + Number(matrix._41) + " " + Number(matrix._42) + " " +
        Number(matrix._43));
}

D3DXMATRIX RecordingRenderDevice::GetTransform(TransformType type) { return transforms[type]; }

void RecordingRenderDevice::SetMaterial(const MaterialColours& colours) {
  material = colours;
  Write("SetMaterial");
}

void RecordingRenderDevice::SetLight(int index, const LightRecord& light) {
  // There are eight slots, 0 to 7. A call outside them is logged but stores nothing, and GetLight
  // answers such an index with a default LightRecord.
  if (index >= 0 && index < 8) lights[index] = light;
  Write("SetLight " + std::to_string(index));
}

LightRecord RecordingRenderDevice::GetLight(int index) {
  return index >= 0 && index < 8 ? lights[index] : LightRecord{};
}

void RecordingRenderDevice::LightEnable(int index, bool on) {
  if (index >= 0 && index < 8) lightEnabled[index] = on;
  Write("LightEnable " + std::to_string(index) + " " + std::to_string(on));
}

// Binding takes no reference, so LiveObjects and the released flag follow only the creations and
// releases made by the tested code. Null unbinds the stage and logs as "t-".
void RecordingRenderDevice::SetTexture(int stage, IDirect3DTexture8* texture) {
  ExpectAlive(texture, "SetTexture " + ObjectName(texture));
  if (stage >= 0 && stage < 8) boundTextures[stage] = texture;
  Write("SetTexture " + std::to_string(stage) + " " + ObjectName(texture));
}

// The handle may also be a flexible vertex format code; ShaderOf gives null for that, so the
// deleted check is skipped and the code is stored as it is.
void RecordingRenderDevice::SetVertexShader(uint32_t handle) {
  const VertexShaderRecord* shader = ShaderOf(handle);
  if (shader && shader->deleted) ADD_FAILURE() << "SetVertexShader " << Hex(handle) << ": already deleted";
  vertexShader = handle;
  Write("SetVertexShader " + Hex(handle));
}

void RecordingRenderDevice::SetVertexShaderConstant(int reg, const void* data, int count) {
  // The count is in registers of four floats, 16 bytes each, and row i of the data goes to
  // register reg + i. Rows outside 0 to 95 are skipped: from register 94 with a count of 4, only
  // 94 and 95 are written. The log line still shows the numbers as passed.
  for (int i = 0; i < count && reg + i < 96; ++i)
    if (reg + i >= 0) std::memcpy(shaderConstants[reg + i], static_cast<const float*>(data) + 4 * i, 16);
  Write("SetVertexShaderConstant " + std::to_string(reg) + " " + std::to_string(count));
}

void RecordingRenderDevice::SetStreamSource(int stream, IDirect3DVertexBuffer8* buffer, int stride) {
  ExpectAlive(buffer, "SetStreamSource " + BufferName(buffer));
  // Only stream 0 is remembered for the draws; a buffer set on another stream appears in the log
  // alone.
  if (stream == 0) {
    streamSource = buffer;
    streamStride = stride;
  }
  Write("SetStreamSource " + std::to_string(stream) + " " + BufferName(buffer) + " " + std::to_string(stride));
}

// The base vertex is kept only in the log line; a DrawState holds the index buffer without it.
void RecordingRenderDevice::SetIndices(IDirect3DIndexBuffer8* buffer, int baseVertex) {
  ExpectAlive(buffer, "SetIndices " + BufferName(buffer));
  indices = buffer;
  Write("SetIndices " + BufferName(buffer) + " " + std::to_string(baseVertex));
}

// Copies the state maps, so later setters cannot alter a recorded draw. Textures, buffers and the
// target are kept as pointers, so their contents are seen as they are when the test looks. Lights,
// material, shader constants, stream stride and depth surface are not in the snapshot: the
// device's members show only their latest values.
void RecordingRenderDevice::RecordDraw(std::string call) {
  DrawState state;
  // A copy, because the same text is moved into the log at the end.
  state.call = call;
  state.renderStates = renderStates_;
  state.stageStates = stageStates_;
  state.transforms = transforms;
  std::copy(std::begin(boundTextures), std::end(boundTextures), state.textures);
  state.vertexShader = vertexShader;
  state.streamSource = streamSource;
  state.indices = indices;
  state.renderTarget = renderTarget;
  draws.push_back(std::move(state));
  Write(std::move(call));
}

// The state must be set before this call, as the snapshot is taken here; the two draw calls differ
// only in the text they pass on.
void RecordingRenderDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
  RecordDraw("DrawPrimitive " + Name(type) + " " + std::to_string(startVertex) + " " + std::to_string(primitiveCount));
}

void RecordingRenderDevice::DrawIndexedPrimitive(PrimitiveType type, int minIndex, int vertexCount, int startIndex,
                                                 int primitiveCount) {
  RecordDraw("DrawIndexedPrimitive " + Name(type) + " " + std::to_string(minIndex) + " " + std::to_string(vertexCount) +
             " " + std::to_string(startIndex) + " " + std::to_string(primitiveCount));
}

int32_t RecordingRenderDevice::GetRenderTarget(IDirect3DSurface8** out) {
  *out = renderTarget;
  // The caller owns this extra reference and must give it back with Release, or LiveObjects keeps
  // counting it when the target is the back buffer.
  ++renderTarget->references;
  Write("GetRenderTarget -> " + SurfaceName(renderTarget));
  return kD3dOk;
}

int32_t RecordingRenderDevice::GetDepthStencilSurface(IDirect3DSurface8** out) {
  *out = depthSurface;
  // The depth surface can be null after SetRenderTarget without one; then null is handed out, no
  // reference is added and kD3dOk is still returned.
  if (depthSurface) ++depthSurface->references;
  Write("GetDepthStencilSurface -> " + SurfaceName(depthSurface));
  return kD3dOk;
}

int32_t RecordingRenderDevice::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  Write("SetRenderTarget " + SurfaceName(target) + " " + SurfaceName(depth));
  ExpectAlive(target, "SetRenderTarget " + SurfaceName(target));
  ExpectAlive(depth, "SetRenderTarget depth " + SurfaceName(depth));
  // The device keeps a reference to the surfaces it draws into, and gives up those it leaves.
  if (target) {
    // The new reference is added before the old one is dropped. Setting the current target again
    // when only the device holds it goes 1, 2, 1; the other order would reach 0 and mark it
    // released, and nothing clears that mark.
    ++target->references;
    DropReference(*renderTarget);
    renderTarget = target;
  }
  // Null is treated differently from a null target: a null target keeps the current one, whereas a
  // null depth leaves the device with no depth surface.
  if (depth) ++depth->references;
  if (depthSurface) DropReference(*depthSurface);
  depthSurface = depth;
  return kD3dOk;
}

// Only logged: no surface contents are kept, so there is nothing to fill. The colour is in
// hexadecimal and the flags are in decimal.
void RecordingRenderDevice::Clear(uint32_t flags, uint32_t colour, float z) {
  Write("Clear " + std::to_string(flags) + " " + Hex(colour) + " " + Number(z));
}

// Begin and end are counted separately and not checked against each other here; a test compares
// scenesBegun with scenesEnded to see that they match.
int32_t RecordingRenderDevice::BeginScene() {
  ++scenesBegun;
  Write("BeginScene");
  return kD3dOk;
}

int32_t RecordingRenderDevice::EndScene() {
  ++scenesEnded;
  Write("EndScene");
  return kD3dOk;
}

// Succeeds whatever cooperativeLevel is set to; a lost device shows only through
// TestCooperativeLevel.
int32_t RecordingRenderDevice::Present() {
  ++presents;
  Write("Present");
  return kD3dOk;
}
