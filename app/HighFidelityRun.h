#pragma once
// The run's decoding step through the high-fidelity decoder, for the window
// started with --quality high: the same state, file and name as the exact
// step, only the samples come from the decoder that measures the picture.
//
// Decodes SourceRows into SampleBuffer as 8-bit samples (each rounded and
// clipped) and writes the file named WaveFileName. It shows no progress of
// its own. Raises ESpiralGeometryError when the picture holds no disc or no
// spiral, and the writing step's errors.
void DecodeSpiralHighFidelity();
