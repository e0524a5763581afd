#pragma once
// Numbers in PNG data are stored most significant byte first.
#include <cstdint>

inline std::uint32_t BigEndian32(const std::uint8_t* Bytes) {
  return std::uint32_t(Bytes[0]) << 24 | std::uint32_t(Bytes[1]) << 16 | std::uint32_t(Bytes[2]) << 8 | Bytes[3];
}

inline std::uint16_t BigEndian16(const std::uint8_t* Bytes) {
  return static_cast<std::uint16_t>(Bytes[0] << 8 | Bytes[1]);
}
