// The poll results reply over any input; whatever it accepts holds one to kMaxPollResultRows
// answers, each with a part that reads as a percentage: digits with at most one point, and at
// least one digit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "community_text.h"

namespace {

bool IsPercentage(const std::string& part) {
  return part.find_first_not_of("0123456789.") == std::string::npos &&
         std::count(part.begin(), part.end(), '.') <= 1 &&
         part.find_first_of("0123456789") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PollResults results;
  if (!ParsePollResults(text, results)) return 0;
  if (results.rows.empty() || results.rows.size() > kMaxPollResultRows) std::abort();
  for (const PollResultRow& row : results.rows)
    if (!IsPercentage(row.part)) std::abort();
  return 0;
}
