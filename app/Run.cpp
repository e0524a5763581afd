#include "app/Run.h"

#include <optional>

#include "decoder/BearingTable.h"
#include "picture/FileExtension.h"
#include "picture/JpegReader.h"
#include "picture/PictureLoading.h"
#include "platform/WorkerPool.h"
#include "sound/WaveFileName.h"
#include "sound/WaveWriter.h"

TBitmap24 SourceBitmap;
TRowTable SourceRows;
TSoundFormat SoundFormat{};
TWaveHeader WaveHeader{};
TLargeByteVector SampleBuffer;
std::string WaveFileName;

namespace {

// The dark pixels of SourceBitmap's centre window, counted as its rows were
// stored; none where it was drawn otherwise, or is not loaded.
std::optional<TDarkSums> SourceDarkPixels;

}  // namespace

void CreateRunState() {
  SourceBitmap = TBitmap24();
  SourceDarkPixels.reset();
  SoundFormat = StandardSoundFormat();
  WaveHeader = MakeWaveHeader(SoundFormat);
  SampleBuffer.assign(WaveHeader.DataSize, 0);
}

void LoadSourcePicture(const std::string& FileName) {
  if (!HasPngExtension(FileName)) return;
  // The decoder pass's bearing terms are worked out meanwhile, and its
  // threads are up when it comes.
  PrepareBearings(SoundFormat.SampleRate);
  TWorkerPool::Shared();
  {
    TPngObject Picture;
    TDarkRowCount Dark;
    Picture.LoadFromFile(FileName, &Dark);
    SourceDarkPixels.reset();
    if (SizeAndDraw(Picture, SourceBitmap)) SourceDarkPixels = Dark.SumsOf(SourceBitmap.Width(), SourceBitmap.Height());
  }
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName);
}

void LoadSourcePictureOrJpeg(const std::string& FileName) {
  if (!HasJpegExtension(FileName)) return LoadSourcePicture(FileName);
  SourceDarkPixels.reset();
  ReadJpegFile(FileName, SourceBitmap);
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName, FileExtension(FileName).size());
}

void DecodeSpiral(TProgress& ProgressBar, const TDecodeInspector& Inspect) {
  DecodeSamples(SourceView(), SoundFormat.SampleRate, ProgressBar, SampleBuffer, Inspect,
                SourceDarkPixels ? &*SourceDarkPixels : nullptr);
  ProgressBar.SetPosition(0);
  WriteWaveFile();
}

void WriteWaveFile() { SaveWaveFile(WaveHeader, SampleBuffer, WaveFileName); }

TRasterView SourceView() { return SourceRows.View(SourceBitmap); }
