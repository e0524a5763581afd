#pragma once
// The inflate fuzzer's inputs: a whole PNG file, or a zlib stream that is
// wrapped into a small valid PNG (header, IDAT chunks with their CRCs, IEND)
// so that the mutations land in the stream rather than in the chunk CRCs.
//
// A wrapped input is four bytes of picture parameters and then the stream:
// the colour type and depth, the width, the height (each 1 to 64), and the
// size of the IDAT chunks that carry the stream; its low bit set also makes
// the picture interlaced.
#include <cstdint>
#include <span>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

constexpr std::size_t WrappingParameterBytes = 4;

// Input itself when it starts with the PNG signature, else the PNG it wraps.
TBytes PngFileFor(std::span<const std::uint8_t> Input);
