#pragma once
// The commonest row filter, Sub, restored sixteen bytes at a time: each byte
// adds the restored byte one pixel back, a running sum that a vector takes
// in a few shifted additions. The plain restoration is the reference it is
// held against.
#include <cstddef>
#include <cstdint>

// The same bytes as the plain Sub restoration of Row for Step bytes per
// pixel, one of 1, 2, 3, 4, 6 and 8; SSSE3 only.
void SubSsse3(std::uint8_t* Row, std::size_t RowBytes, std::size_t Step);
