// ModelDevices: the buffer pool and the texture table of one test backed by one recording device;
// LoadModel.
#pragma once

#include <string>
#include <vector>

#include "emd_model.h"
#include "recording_render_device.h"

// Backs TheBufferPool and TheTextureManager with the recording device for one test; the frustum
// is opened to the whole space.
struct ModelDevices {
  ModelDevices();
  std::vector<std::string> Calls(const std::string& prefix) const { return device.Calls(prefix); }
  std::vector<ModelVertex> Vertices(ItemHandle handle) const;
  std::vector<uint16_t> Indices(ItemHandle handle) const;
  // The bytes of each texture made, as text, in the order made.
  std::vector<std::string> Loaded() const;

  RecordingRenderDevice device;
  std::vector<std::string>& log = device.log;
};

// A model loaded from the writer's bytes through LoadEmd (and LoadEsa when given).
int32_t LoadModel(EmdModel* model, const std::vector<uint8_t>& emd,
                  const std::vector<uint8_t>* esa = nullptr);
