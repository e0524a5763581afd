// Feeds arbitrary bytes to the PNG reader and draws what it accepts. A
// refusal is one of the system's errors; anything else (a crash, a leak, a
// sanitizer report, any other exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/PictureLoading.h"
#include "platform/Exceptions.h"

namespace {

// Larger pictures are drawn clipped, which keeps each run fast.
constexpr std::uint32_t MostDrawnSide = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    TPngObject Picture;
    Picture.LoadFromBytes(std::span<const std::uint8_t>(Data, Size));
    TBitmap24 Raster;
    SizeAndDraw(Picture, Raster, MostDrawnSide);
  } catch (const EKorvaneError&) {
  }
  return 0;
}
