// Model, StreamCase and StreamCases: hand-shaped RAR 2.0 streams for every code kind, table
// redefinitions and multimedia blocks, each with the bytes the format says it decodes to.
#pragma once

#include <functional>
#include <vector>

#include "archive_fixture.h"
#include "rar_writer.h"

// What the format says a stream produces, kept apart from the encoder's own mirror.
struct Model {
  Bytes out;
  uint32_t history[4] = {};
  uint32_t index = 0;
  uint32_t lastLength = 0;
  uint32_t lastDistance = 0;

  void Copy(uint32_t length, uint32_t distance);
  uint32_t Old(int which) const;
};

struct StreamCase {
  const char* label;
  std::function<void(Rar20Encoder&, Model&)> build;
};

// Each case starts inside an LZ block of a fresh stream.
const std::vector<StreamCase>& StreamCases();
