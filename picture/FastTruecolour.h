#pragma once
// The commonest row of all, 8-bit truecolour without transparency or gamma,
// turned from red-green-blue into blue-green-red sixteen bytes at a time.
// The plain converter is the reference it is held against.
#include <cstdint>

#include "picture/PngPixels.h"

// The same bytes as the plain 8-bit truecolour converter; SSSE3 only.
void TruecolourSsse3(const std::uint8_t* Samples, std::uint32_t Width, std::uint8_t* Out, TPixelTables& Tables);

bool ProcessorHasSsse3();
