// WriteFileBytes: writes a whole file for the host tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be created or not every byte reached the disk.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
