// ModelTest: the piece fixture as the model tests read it back; LoadModel.
#pragma once

#include <string>
#include <vector>

#include "emd_model.h"
#include "piece_fixture.h"

// The frustum is opened to the whole space.
class ModelTest : public PieceTest {
 protected:
  ModelTest();
  std::vector<std::string> Calls(const std::string& prefix) const { return device.Calls(prefix); }
  std::vector<ModelVertex> Vertices(ItemHandle handle) const;
  std::vector<uint16_t> Indices(ItemHandle handle) const;
  // The bytes of each texture made, as text, in the order made.
  std::vector<std::string> Loaded() const;

  std::vector<std::string>& log = device.log;
};

// A model loaded from the writer's bytes through LoadEmd (and LoadEsa when given).
int32_t LoadModel(SceneContext& context, EmdModel* model, const std::vector<uint8_t>& emd,
                  const std::vector<uint8_t>* esa = nullptr);
