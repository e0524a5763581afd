#pragma once
// ISA-L's routines return with the upper halves of the vector registers still
// in use. Plain SSE code run after them (the row filters, the pixel
// conversion, the compiler's own vector loops) then carries a dependency on
// those halves at every instruction and runs at a fraction of its speed; the
// loading of a large picture took 8% longer for it. Called after each ISA-L
// call, this clears them where the processor has AVX, and does nothing
// elsewhere, where ISA-L has no such halves to leave.
void ClearUpperVectorHalves();
