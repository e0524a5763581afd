/*
 * Turns a 24-bit raster into a JPEG file in memory for the reader's tests. The pixels are first
 * copied into a buffer without row padding, one byte each for grey or three in blue, green, red
 * order for colour, and that buffer goes to the compressor in one call.
 */
#include "JpegFixtures.h"

#include <turbojpeg.h>

#include <stdexcept>

std::vector<std::uint8_t> JpegFileOf(const TBitmap24& Picture, int Quality, TJpegColour Colour) {
  const bool Grey = Colour == TJpegColour::Grey;
  const int Width = Picture.Width(), Height = Picture.Height();
  const int Channels = Grey ? 1 : 3;
  std::vector<std::uint8_t> Pixels(static_cast<std::size_t>(Width) * Height * Channels);
  for (int Row = 0; Row < Height; ++Row)
    for (int Column = 0; Column < Width; ++Column) {
      const std::uint8_t* From = Picture.ScanLine(Row) + 3 * Column;
      std::uint8_t* To = Pixels.data() + (static_cast<std::size_t>(Row) * Width + Column) * Channels;
      for (int Channel = 0; Channel < Channels; ++Channel)
        To[Channel] = Grey ? From[2] : From[Channel];
    }
  tjhandle Handle = tjInitCompress();
  unsigned char* Jpeg = nullptr;
  unsigned long Size = 0;
  const int Result = tjCompress2(Handle, Pixels.data(), Width, Width * Channels, Height,
                                 Grey ? TJPF_GRAY : TJPF_BGR, &Jpeg, &Size,
                                 Grey ? TJSAMP_GRAY : TJSAMP_420, Quality, 0);
  std::vector<std::uint8_t> File;
  if (Result == 0) File.assign(Jpeg, Jpeg + Size);
  // The library allocated this buffer, so it is copied into File first and released here, before
  // the throw below can leave the function.
  tjFree(Jpeg);
  tjDestroy(Handle);
  if (Result != 0) throw std::runtime_error("JPEG compression failed");
  return File;
}
