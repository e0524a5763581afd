#pragma once
// The gamma table that a gAMA chunk sets for the colour samples.
#include <array>
#include <cstdint>
#include <span>

using TGammaTable = std::array<std::uint8_t, 256>;

TGammaTable IdentityGamma();

// The table for gAMA chunk data: the identity for a value of 0, and a
// value of 1 for data that is not four bytes long.
TGammaTable GammaTableFor(std::span<const std::uint8_t> Data);

// Entry i is 255 x (i / 255) ^ (100000 / (2.2 x Gamma)), rounded to nearest,
// computed in extended precision; entry 0 stays 0.
TGammaTable GammaTable(std::uint32_t Gamma);
