#pragma once
// Turning one restored row of samples into blue, green, red (and alpha) bytes.
#include <array>
#include <cstdint>

#include "picture/PngGamma.h"
#include "picture/PngHeader.h"

// Everything a row conversion looks up, fixed before the first row.
struct TPixelTables {
  TGammaTable Gamma{};
  std::array<std::uint8_t, 256> Grey{};  // a grey sample of depth 1 to 8 -> its byte
  std::array<std::array<std::uint8_t, 3>, 256> PaletteBgr{};  // gamma applied
  std::array<std::uint8_t, 256> PaletteAlpha{};
  std::uint16_t TransparentGrey = 0;
  std::array<std::uint16_t, 3> TransparentRgb{};  // red, green, blue
  std::uint8_t HighestIndex = 0;  // the largest palette index met so far
};

// Writes Width pixels of 3 bytes (blue, green, red) or, for a picture that
// composes with alpha, 4 bytes (blue, green, red, alpha).
using TRowConverter = void (*)(const std::uint8_t* Samples, std::uint32_t Width,
                               std::uint8_t* Out, TPixelTables& Tables);

// True for the pictures that carry an alpha value per pixel: colour types 4
// and 6, and types 0, 2 and 3 with transparency.
bool ComposesAlpha(std::uint8_t ColourType, bool HasTransparency);

// The converter for the header's colour type and depth, chosen once per
// picture so that the row loops hold no branch on the format; Gamma is the
// table in force for the picture's colour samples.
TRowConverter RowConverterFor(const TPngHeader& Header, bool HasTransparency, const TGammaTable& Gamma);
// The same without the vectorised forms: the reference they are held to.
TRowConverter PlainRowConverterFor(const TPngHeader& Header, bool HasTransparency, const TGammaTable& Gamma);

// Fills Tables.Grey for the depth: each sample scaled to 0..255, then Gamma.
void FillGreyTable(TPixelTables& Tables, std::uint8_t BitDepth);
