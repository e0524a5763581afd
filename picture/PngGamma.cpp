/*
 * Builds the 256-entry tables that map an 8-bit colour sample to its gamma-corrected value.
 */
#include "picture/PngGamma.h"

#include <cmath>

#include "picture/PngBytes.h"
#include "platform/Extended.h"

TGammaTable IdentityGamma() {
  TGammaTable Table;
  for (int I = 0; I < 256; ++I) Table[I] = static_cast<std::uint8_t>(I);
  return Table;
}

TGammaTable GammaTable(std::uint32_t Gamma) {
  if (Gamma == 0) return IdentityGamma();
  const TExtended Exponent = TExtended(100000) / (TExtended(2.2L) * TExtended(Gamma));
  TGammaTable Table{};
  for (int I = 1; I < 256; ++I) {
    const TExtended Value = std::pow(TExtended(I) / TExtended(255), Exponent) * TExtended(255);
    Table[I] = static_cast<std::uint8_t>(std::nearbyint(Value));
  }
  return Table;
}

TGammaTable GammaTableFor(std::span<const std::uint8_t> Data) {
  // A Gamma of 1 gives an exponent of about 45454, so every entry below 255 rounds to 0 and only
  // entry 255 stays bright.
  if (Data.size() != 4) return GammaTable(1);
  return GammaTable(BigEndian32(Data.data()));
}
