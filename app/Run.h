#pragma once
// The state of the main window's unit and the steps of a run. The window's
// handlers and the command-line decoder call these same functions.
#include <cstdint>
#include <string>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "platform/Bitmap24.h"
#include "platform/Memory.h"
#include "platform/RowTable.h"
#include "platform/Progress.h"
#include "sound/SoundFormat.h"

extern TBitmap24 SourceBitmap;
extern TRowTable SourceRows;
extern TSoundFormat SoundFormat;
extern TWaveHeader WaveHeader;
extern TLargeByteVector SampleBuffer;
extern std::string WaveFileName;

// The creation steps: an empty source raster, the sound format, the header
// and a zero-filled sample buffer of the header's data size.
void CreateRunState();

// Reads a ".png" picture (any case) into SourceBitmap, rebuilds SourceRows
// and sets WaveFileName; skips any other name without a word. The window's
// LoadPicture is this step.
void LoadSourcePicture(const std::string& FileName);

// As LoadSourcePicture, and also reads a ".jpg" or ".jpeg" picture (any
// case) as its luminance, for the decoders that measure the picture's
// geometry instead of assuming it; its WAV name has ".wav" in place of the
// whole extension.
void LoadSourcePictureOrJpeg(const std::string& FileName);

// Decodes SourceRows into SampleBuffer, sets the bar back to 0 and writes
// the file named WaveFileName.
void DecodeSpiral(TProgress& ProgressBar, const TDecodeInspector& Inspect = {});

// WaveHeader and then SampleBuffer to the file named WaveFileName.
void WriteWaveFile();

// The source raster as its row table addresses it; empty when a failed load
// has resized the raster since the table was built.
TRasterView SourceView();
