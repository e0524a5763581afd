/*
 * Turns one unfiltered PNG row into stored blue, green and red bytes, plus alpha where the picture
 * is composed. RowConverterFor picks a template instance by colour type, depth, transparency and
 * gamma, which keeps those choices out of the pixel loops. The converters share a TPixelTables
 * whose gamma, grey, palette and transparency entries must be set before the first row; Indexed
 * also writes to it, recording the highest index met.
 */
#include "picture/PngPixels.h"

#include "picture/FastTruecolour.h"
#include "picture/PngBytes.h"

namespace {

template <int Depth>
inline std::uint32_t SampleAt(const std::uint8_t* Samples, std::uint32_t Index) {
  if constexpr (Depth == 16) {
    return BigEndian16(Samples + 2 * Index);
  } else if constexpr (Depth == 8) {
    return Samples[Index];
  } else {
    // Packed samples, most significant first.
    const std::uint32_t Bit = Index * Depth;
    // For Depth 2 and Index 5, Bit is 10: byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with
    // 3, which yields its second pair of bits from the top.
    return (Samples[Bit / 8] >> (8 - Depth - Bit % 8)) & ((1u << Depth) - 1);
  }
}

template <int Depth>
inline std::uint8_t HighByte(std::uint32_t Sample) {
  // A 16-bit sample is cut, not rounded: 0x12FF becomes 0x12.
  return std::uint8_t(Depth == 16 ? Sample >> 8 : Sample);
}

template <bool Alpha>
inline void Put(std::uint8_t* Out, std::uint32_t X, std::uint8_t Blue, std::uint8_t Green,
                std::uint8_t Red, std::uint8_t A) {
  // The pixel size must match the row's storage: 4 bytes with alpha, 3 without, where A is
  // dropped.
  std::uint8_t* Pixel = Out + X * (Alpha ? 4 : 3);
  Pixel[0] = Blue;
  Pixel[1] = Green;
  Pixel[2] = Red;
  if constexpr (Alpha) Pixel[3] = A;
}

template <int Depth, bool Alpha>
void Grey(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out, TPixelTables& T) {
  for (std::uint32_t X = 0; X < Width; ++X) {
    const std::uint32_t V = SampleAt<Depth>(Samples, X);
    // Depths up to 8 read T.Grey, which FillGreyTable has already scaled and gamma-corrected; a
    // 16-bit sample goes to the gamma table by its high byte.
    const std::uint8_t Value = Depth == 16 ? T.Gamma[V >> 8] : T.Grey[V];
    Put<Alpha>(Out, X, Value, Value, Value, V == T.TransparentGrey ? 0 : 255);
  }
}

// WithGamma false is for the identity table, the usual case: the lookups
// would only cost time.
template <int Depth, bool Alpha, bool WithGamma>
void Truecolour(const std::uint8_t* __restrict Samples, std::uint32_t Width, std::uint8_t* __restrict Out,
                TPixelTables& T) {
  // Local copies: the output bytes could otherwise alias the tables and
  // force a reload of every entry per pixel.
  const TGammaTable Gamma = T.Gamma;
  const std::array<std::uint16_t, 3> Clear = T.TransparentRgb;
  const auto Corrected = [&](std::uint32_t Sample) {
    return WithGamma ? Gamma[HighByte<Depth>(Sample)] : HighByte<Depth>(Sample);
  };
  for (std::uint32_t X = 0; X < Width; ++X) {
    const std::uint32_t R = SampleAt<Depth>(Samples, 3 * X), G = SampleAt<Depth>(Samples, 3 * X + 1),
                        B = SampleAt<Depth>(Samples, 3 * X + 2);
    // Raw samples are compared at full depth, before gamma. At 16 bits, 0x1234 and 0x12FF are
    // stored as the same byte, yet only the one equal to the transparent colour becomes clear.
    const bool Transparent = R == Clear[0] && G == Clear[1] && B == Clear[2];
    Put<Alpha>(Out, X, Corrected(B), Corrected(G), Corrected(R), Transparent ? 0 : 255);
  }
}

template <int Depth, bool Alpha>
void Indexed(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out, TPixelTables& T) {
  // Starts from the value left by earlier rows, so the maximum holds over all rows converted with
  // the same tables.
  std::uint32_t Highest = T.HighestIndex;
  for (std::uint32_t X = 0; X < Width; ++X) {
    const std::uint32_t Index = SampleAt<Depth>(Samples, X);
    Highest = Index > Highest ? Index : Highest;
    // An index past the palette raises nothing here; it only shows in the recorded maximum.
    const auto& Entry = T.PaletteBgr[Index];
    Put<Alpha>(Out, X, Entry[0], Entry[1], Entry[2], T.PaletteAlpha[Index]);
  }
  T.HighestIndex = static_cast<std::uint8_t>(Highest);
}

// Grey with alpha is not passed through the gamma table.
template <int Depth>
void GreyAlpha(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out, TPixelTables&) {
  for (std::uint32_t X = 0; X < Width; ++X) {
    const std::uint8_t Value = HighByte<Depth>(SampleAt<Depth>(Samples, 2 * X));
    Put<true>(Out, X, Value, Value, Value, HighByte<Depth>(SampleAt<Depth>(Samples, 2 * X + 1)));
  }
}

template <int Depth>
void TruecolourAlpha(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out,
                     TPixelTables& T) {
  for (std::uint32_t X = 0; X < Width; ++X) {
    // The samples come as red, green, blue, alpha, so offsets 2, 1, 0 put blue first. Alpha skips
    // the gamma table because it is a weight for composing, not a colour.
    Put<true>(Out, X, T.Gamma[HighByte<Depth>(SampleAt<Depth>(Samples, 4 * X + 2))],
              T.Gamma[HighByte<Depth>(SampleAt<Depth>(Samples, 4 * X + 1))],
              T.Gamma[HighByte<Depth>(SampleAt<Depth>(Samples, 4 * X))],
              HighByte<Depth>(SampleAt<Depth>(Samples, 4 * X + 3)));
  }
}

template <bool Alpha>
TRowConverter GreyFor(std::uint8_t Depth) {
  switch (Depth) {
    case 1: return Grey<1, Alpha>;
    case 2: return Grey<2, Alpha>;
    case 4: return Grey<4, Alpha>;
    case 8: return Grey<8, Alpha>;
    default: return Grey<16, Alpha>;
  }
}

template <bool Alpha, bool WithGamma>
TRowConverter TruecolourFor(std::uint8_t Depth) {
  // ParsePngHeader lets only depths 8 and 16 through for truecolour, so whatever is not 16 is 8.
  return Depth == 16 ? Truecolour<16, Alpha, WithGamma> : Truecolour<8, Alpha, WithGamma>;
}

template <bool Alpha>
TRowConverter TruecolourFor(std::uint8_t Depth, bool WithGamma) {
  // Turns the run-time flag into a template argument, so the pixel loop never tests it.
  return WithGamma ? TruecolourFor<Alpha, true>(Depth) : TruecolourFor<Alpha, false>(Depth);
}

template <bool Alpha>
TRowConverter IndexedFor(std::uint8_t Depth) {
  switch (Depth) {
    case 1: return Indexed<1, Alpha>;
    case 2: return Indexed<2, Alpha>;
    case 4: return Indexed<4, Alpha>;
    default: return Indexed<8, Alpha>;
  }
}

}  // namespace

bool ComposesAlpha(std::uint8_t ColourType, bool HasTransparency) {
  return ColourType == 4 || ColourType == 6 || HasTransparency;
}

TRowConverter RowConverterFor(const TPngHeader& Header, bool HasTransparency, const TGammaTable& Gamma) {
  const TRowConverter Plain = PlainRowConverterFor(Header, HasTransparency, Gamma);
  static const bool HasSsse3 = ProcessorHasSsse3();
  // Comparing function pointers singles out the one case the SSSE3 routine replaces: 8-bit opaque
  // truecolour with an identity gamma table. Other rows, and processors without SSSE3, keep the
  // plain converter.
  return Plain == Truecolour<8, false, false> && HasSsse3 ? TruecolourSsse3 : Plain;
}

TRowConverter PlainRowConverterFor(const TPngHeader& Header, bool HasTransparency, const TGammaTable& Gamma) {
  const bool Wide = Header.BitDepth == 16;
  const bool WithGamma = Gamma != IdentityGamma();
  switch (Header.ColourType) {
    case 0: return HasTransparency ? GreyFor<true>(Header.BitDepth) : GreyFor<false>(Header.BitDepth);
    case 2:
      return HasTransparency ? TruecolourFor<true>(Header.BitDepth, WithGamma)
                             : TruecolourFor<false>(Header.BitDepth, WithGamma);
    case 3: return HasTransparency ? IndexedFor<true>(Header.BitDepth) : IndexedFor<false>(Header.BitDepth);
    case 4: return Wide ? GreyAlpha<16> : GreyAlpha<8>;
    // Stands for colour type 6, the only one left once ParsePngHeader has refused unknown types.
    default: return Wide ? TruecolourAlpha<16> : TruecolourAlpha<8>;
  }
}

void FillGreyTable(TPixelTables& Tables, std::uint8_t BitDepth) {
  // Grey does not use this table for 16-bit samples.
  if (BitDepth > 8) return;
  const std::uint32_t Largest = (1u << BitDepth) - 1;
  // Stretches the samples to the full byte range before gamma: at depth 2, Largest is 3 and the
  // values 0 to 3 look up entries 0, 85, 170 and 255. Tables.Gamma must therefore be set first.
  for (std::uint32_t V = 0; V <= Largest; ++V) Tables.Grey[V] = Tables.Gamma[V * 255 / Largest];
}
