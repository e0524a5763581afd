#pragma once
// The fuzz input read a few bytes at a time, zeros past its end, so that
// every input makes some picture.
#include <cstddef>
#include <cstdint>
#include <span>

class TInput {
 public:
  explicit TInput(std::span<const std::uint8_t> Bytes) : FBytes(Bytes) {}

  std::uint32_t Take16() {
    const std::uint32_t High = Take8();
    return High << 8 | Take8();
  }
  std::uint32_t Take8() { return FAt < FBytes.size() ? FBytes[FAt++] : 0; }
  std::span<const std::uint8_t> Rest() const { return FBytes.subspan(FAt); }

 private:
  std::span<const std::uint8_t> FBytes;
  std::size_t FAt = 0;
};
