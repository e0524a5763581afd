#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of FileName, resolved against the current folder; none when the
// file cannot be opened for reading.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& FileName);
