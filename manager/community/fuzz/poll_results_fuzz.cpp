// The poll results reply over any input; whatever it accepts is read through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "community_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PollResults results;
  if (!ParsePollResults(text, results)) return 0;
  std::size_t length = results.question.size();
  for (const PollResultRow& row : results.rows) length += row.id.size() + row.label.size() + row.part.size();
  return length == SIZE_MAX ? 1 : 0;
}
