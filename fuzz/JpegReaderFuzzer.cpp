// Feeds arbitrary bytes to the JPEG reader, as korvane-decode --quality high
// and the window read a .jpg picture. A refusal is the reader's error (or
// the raster's, when it cannot be had), with its message; a picture it
// accepts is a non-empty raster, grey in all three channels. Anything else
// (a crash, a leak, a sanitizer report, any other exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/JpegReader.h"
#include "platform/Exceptions.h"

namespace {

bool GreyEverywhere(const TBitmap24& Picture) {
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row) {
    const std::uint8_t* Pixel = Picture.ScanLine(Row);
    for (std::int32_t Column = 0; Column < Picture.Width(); ++Column, Pixel += 3)
      if (Pixel[0] != Pixel[2] || Pixel[1] != Pixel[2]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TBitmap24 Picture;
  try {
    ReadJpegBytes(std::span<const std::uint8_t>(Data, Size), Picture);
  } catch (const EKorvaneError& Error) {
    const bool Documented = dynamic_cast<const EJpegError*>(&Error) ||
                            dynamic_cast<const EOutOfResources*>(&Error);
    if (!Documented || *Error.what() == '\0' || Picture.Width() != 0) __builtin_trap();
    return 0;
  }
  if (Picture.Width() <= 0 || Picture.Height() <= 0 || !GreyEverywhere(Picture)) __builtin_trap();
  return 0;
}
