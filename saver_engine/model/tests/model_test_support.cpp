#include "model_test_support.h"

#include <cstdlib>
#include <cstring>

int32_t RecordingBuffers::CreateVertexBuffer(uint32_t bytes, uint32_t format, IDirect3DVertexBuffer8** out) {
  vertexBuffers.push_back(std::make_unique<IDirect3DVertexBuffer8>());
  vertexBuffers.back()->data.resize(bytes);
  *out = vertexBuffers.back().get();
  log_->push_back("CreateVertexBuffer " + std::to_string(bytes) + " " + std::to_string(format));
  return 0;
}

int32_t RecordingBuffers::CreateIndexBuffer(uint32_t bytes, IDirect3DIndexBuffer8** out) {
  indexBuffers.push_back(std::make_unique<IDirect3DIndexBuffer8>());
  indexBuffers.back()->data.resize(bytes);
  *out = indexBuffers.back().get();
  log_->push_back("CreateIndexBuffer " + std::to_string(bytes));
  return 0;
}

void RecordingBuffers::BindVertexBuffer(int, IDirect3DVertexBuffer8* buffer, uint32_t format, int) {
  log_->push_back("BindVertexBuffer " + std::to_string(buffer->data.size()) + " " + std::to_string(format));
}

void RecordingBuffers::BindIndexBuffer(IDirect3DIndexBuffer8* buffer) {
  log_->push_back("BindIndexBuffer " + std::to_string(buffer->data.size()));
}

int32_t RecordingTextures::CreateTextureFromImage(const void* bytes, size_t byteCount, int, uint32_t,
                                                  IDirect3DTexture8** out) {
  loaded.emplace_back(static_cast<const char*>(bytes), byteCount);
  // Any distinct non-null pointer serves: the table only hands it back to SetTexture.
  *out = reinterpret_cast<IDirect3DTexture8*>(static_cast<uintptr_t>(loaded.size()));
  return 0;
}

void RecordingTextures::SetTexture(int stage, IDirect3DTexture8* texture) {
  log_->push_back("SetTexture " + std::to_string(stage) + " t" +
                  (texture ? std::to_string(reinterpret_cast<uintptr_t>(texture)) : std::string("-")));
}

void RecordingDraw::SetWorld(const D3DXMATRIX& m) {
  world = m;
  log_->push_back("SetWorld " + std::to_string(m._41) + " " + std::to_string(m._42) + " " +
                  std::to_string(m._43));
}

uint32_t RecordingDraw::GetRenderState(uint32_t state) {
  return state == kRsFogEnable ? fog : 0;
}

void RecordingDraw::SetRenderState(uint32_t state, uint32_t value) {
  log_->push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
}

void RecordingDraw::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  log_->push_back("SetTextureStageState " + std::to_string(stage) + " " + std::to_string(type) + " " +
                  std::to_string(value));
}

void RecordingDraw::SetNoTexture(uint32_t stage) {
  log_->push_back("SetTexture " + std::to_string(stage) + " t-");
}

void RecordingDraw::SetVertexShader(uint32_t shader) {
  log_->push_back("SetVertexShader " + std::to_string(shader));
}

void RecordingDraw::DrawIndexedTriangles(int vertexCount, int triangleCount) {
  log_->push_back("DrawIndexedTriangles " + std::to_string(vertexCount) + " " +
                  std::to_string(triangleCount));
}

void RecordingDraw::DrawLines(int firstVertex, int lineCount) {
  log_->push_back("DrawLines " + std::to_string(firstVertex) + " " + std::to_string(lineCount));
}

ModelDevices::ModelDevices() {
  TheBufferPool.Init(&buffers);
  TheTextureManager.Init(&textures, 22);
  for (Plane& plane : FrustumPlanes) plane = Plane{0, 0, 0, 1};
}

std::vector<std::string> ModelDevices::Calls(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  return lines;
}

const std::vector<ModelVertex> ModelDevices::Vertices(ItemHandle handle) const {
  const PooledVertexBuffer* record = TheBufferPool.VertexRecord(handle);
  std::vector<ModelVertex> out;
  if (!record || !record->buffer) return out;
  out.resize(record->buffer->data.size() / sizeof(ModelVertex));
  std::memcpy(out.data(), record->buffer->data.data(), out.size() * sizeof(ModelVertex));
  return out;
}

const std::vector<uint16_t> ModelDevices::Indices(ItemHandle handle) const {
  const PooledIndexBuffer* record = TheBufferPool.IndexRecord(handle);
  std::vector<uint16_t> out;
  if (!record || !record->buffer) return out;
  out.resize(record->buffer->data.size() / 2);
  std::memcpy(out.data(), record->buffer->data.data(), out.size() * 2);
  return out;
}

namespace {

// LoadEmd and LoadEsa take over a malloc'd image, as RarExtract hands them out.
uint8_t* MallocCopy(const std::vector<uint8_t>& bytes) {
  uint8_t* image = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
  if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size());
  return image;
}

}  // namespace

int32_t LoadModel(EmdModel* model, const std::vector<uint8_t>& emd, const std::vector<uint8_t>* esa) {
  int32_t result = model->LoadEmd(nullptr, MallocCopy(emd), static_cast<uint32_t>(emd.size()));
  if (result == 0 && esa)
    result = model->LoadEsa(nullptr, MallocCopy(*esa), static_cast<uint32_t>(esa->size()));
  return result;
}
