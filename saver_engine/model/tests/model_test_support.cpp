/*
 * Opens the fixture's frustum, reads pooled buffers and textures back from the recording device,
 * and passes written model bytes to EmdModel as heap copies that it takes over.
 */
#include "model_test_support.h"

#include <cstdlib>
#include <cstring>

ModelTest::ModelTest() {
  // With a zero normal and a constant of 1, the plane equation gives 1 at every point, so nothing
  // is culled until a test sets real planes.
  for (Plane& plane : context.frustum) plane = Plane{0, 0, 0, 1};
}

std::vector<ModelVertex> ModelTest::Vertices(ItemHandle handle) const {
  const PooledVertexBuffer* record = buffers.VertexRecord(handle);
  return device.Contents<ModelVertex>(record ? record->buffer.get() : nullptr);
}

std::vector<uint16_t> ModelTest::Indices(ItemHandle handle) const {
  const PooledIndexBuffer* record = buffers.IndexRecord(handle);
  return device.Contents<uint16_t>(record ? record->buffer.get() : nullptr);
}

std::vector<std::string> ModelTest::Loaded() const {
  std::vector<std::string> images;
  for (const auto& texture : device.textures) images.push_back(texture->image);
  return images;
}

namespace {

// LoadEmd and LoadEsa take over a malloc'd image, as RarExtract hands them out.
uint8_t* MallocCopy(const std::vector<uint8_t>& bytes) {
  // The extra byte keeps the request above zero for empty input, where malloc may return null.
  uint8_t* image = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
  if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size());
  return image;
}

}  // namespace

int32_t LoadModel(SceneContext& context, EmdModel* model, const std::vector<uint8_t>& emd,
                  const std::vector<uint8_t>* esa) {
  int32_t result = model->LoadEmd(context, nullptr, MallocCopy(emd), static_cast<uint32_t>(emd.size()));
  // The animation is tried only once the model has loaded; otherwise the model's error is
  // returned.
  if (result == 0 && esa)
    result = model->LoadEsa(nullptr, MallocCopy(*esa), static_cast<uint32_t>(esa->size()));
  return result;
}
