/*
 * Copies a raster into a PNG image row by row, reversing the bytes of each pixel.
 */
#include "encoder/PictureImage.h"

TPngImage TruecolourImage(const TBitmap24& Raster) {
  TPngImage Image;
  Image.Width = static_cast<std::uint32_t>(Raster.Width());
  Image.Height = static_cast<std::uint32_t>(Raster.Height());
  Image.BitDepth = 8;
  Image.ColourType = 2;
  Image.Pixels.reserve(static_cast<std::size_t>(Image.Width) * Image.Height * 3);
  for (std::int32_t Row = 0; Row < Raster.Height(); ++Row) {
    const std::uint8_t* Pixel = Raster.ScanLine(Row);
    for (std::int32_t Column = 0; Column < Raster.Width(); ++Column, Pixel += 3) {
      // The raster stores blue, green, red, while PNG truecolour wants red first: bytes 10, 20, 30
      // go out as 30, 20, 10.
      Image.Pixels.push_back(Pixel[2]);
      Image.Pixels.push_back(Pixel[1]);
      Image.Pixels.push_back(Pixel[0]);
    }
  }
  return Image;
}
