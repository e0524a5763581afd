#include "app/Run.h"

#include "decoder/BearingTable.h"
#include "picture/FileExtension.h"
#include "picture/JpegReader.h"
#include "picture/PictureLoading.h"
#include "sound/WaveFileName.h"
#include "sound/WaveWriter.h"

TBitmap24 SourceBitmap;
TRowTable SourceRows;
TSoundFormat SoundFormat{};
TWaveHeader WaveHeader{};
TLargeByteVector SampleBuffer;
std::string WaveFileName;

void CreateRunState() {
  SourceBitmap = TBitmap24();
  SoundFormat = StandardSoundFormat();
  WaveHeader = MakeWaveHeader(SoundFormat);
  SampleBuffer.assign(WaveHeader.DataSize, 0);
}

void LoadSourcePicture(const std::string& FileName) {
  if (!HasPngExtension(FileName)) return;
  // The decoder pass's bearing terms are worked out meanwhile.
  PrepareBearings(SoundFormat.SampleRate);
  {
    TPngObject Picture;
    Picture.LoadFromFile(FileName);
    SizeAndDraw(Picture, SourceBitmap);
  }
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName);
}

void LoadSourcePictureOrJpeg(const std::string& FileName) {
  if (!HasJpegExtension(FileName)) return LoadSourcePicture(FileName);
  ReadJpegFile(FileName, SourceBitmap);
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName, FileExtension(FileName).size());
}

void DecodeSpiral(TProgress& ProgressBar, const TDecodeInspector& Inspect) {
  DecodeSamples(SourceView(), SoundFormat.SampleRate, ProgressBar, SampleBuffer, Inspect);
  ProgressBar.SetPosition(0);
  WriteWaveFile();
}

void WriteWaveFile() { SaveWaveFile(WaveHeader, SampleBuffer, WaveFileName); }

TRasterView SourceView() { return SourceRows.View(SourceBitmap); }
