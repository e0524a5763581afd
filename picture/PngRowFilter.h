#pragma once
// Undoing the row filters.
#include <cstddef>
#include <cstdint>

// Restores Row (RowBytes bytes, filtered with FilterType) in place, given the
// previous restored row of the same pass (all zero for a pass's first row).
// Step is the bytes per complete pixel, at least 1. A filter type above 4
// leaves the row as it is.
void UnfilterRow(std::uint8_t FilterType, std::uint8_t* Row, const std::uint8_t* Previous,
                 std::size_t RowBytes, std::size_t Step);

// The instruction set the rows' vector forms (the Sub filter, the 8-bit
// truecolour conversion) run with here, for the benchmarks to say; ISA-L
// chooses its own.
const char* RowInstructionSet();
