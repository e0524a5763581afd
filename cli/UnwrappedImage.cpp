/*
 * Stacks a strip that marks the found tracks on top of the unwrapped raster, as one greyscale
 * image whose rows are appended from top to bottom.
 */
#include "cli/UnwrappedImage.h"

TPngImage UnwrappedImage(const TUnwrapped& Unwrapped, const TDecodeReport& Report) {
  const auto Width = static_cast<std::size_t>(UnwrappedWidth);
  TPngImage Image;
  Image.Width = static_cast<std::uint32_t>(Width);
  Image.Height = static_cast<std::uint32_t>(Unwrapped.Height() + MarkerRows);
  Image.BitDepth = 8;
  Image.ColourType = 0;

  std::vector<std::uint8_t> Marker(Width, 0);
  for (int Track = 0; Track < Report.TracksFound; ++Track) {
    const auto Column = static_cast<std::size_t>(Report.TrackColumns[Track]);
    // Both neighbours are written unchecked, so a track's column must lie from 1 to Width - 2.
    Marker[Column - 1] = Marker[Column + 1] = 128;
    Marker[Column] = 255;
  }
  Image.Pixels.reserve(Width * Image.Height);
  for (int Row = 0; Row < MarkerRows; ++Row)
    Image.Pixels.insert(Image.Pixels.end(), Marker.begin(), Marker.end());
  for (std::int32_t Row = 0; Row < Unwrapped.Height(); ++Row) {
    const std::uint8_t* Pixels = Unwrapped.Row(Row);
    Image.Pixels.insert(Image.Pixels.end(), Pixels, Pixels + Width);
  }
  return Image;
}
