// Built for AVX2; called only where the processor has it.
#include "decoder/DarkRows.h"

TDarkRow DarkInRowAvx2(const std::uint8_t* Pixels, std::int32_t First, std::int32_t Last) {
  return DarkInRow(Pixels, First, Last);
}
