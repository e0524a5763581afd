#include "app/Run.h"

#include "picture/FileExtension.h"
#include "picture/PngObject.h"
#include "sound/WaveFileName.h"
#include "sound/WaveWriter.h"

TBitmap24 SourceBitmap;
std::vector<std::uint8_t*> SourceRows;
TSoundFormat SoundFormat{};
TWaveHeader WaveHeader{};
std::vector<std::uint8_t> SampleBuffer;
std::string WaveFileName;

namespace {

// The row table is rebuilt whole from the raster's own row access, top row first.
void RebuildSourceRows() {
  SourceRows.assign(static_cast<std::size_t>(SourceBitmap.Height()), nullptr);
  for (std::int32_t Row = 0; Row < SourceBitmap.Height(); ++Row)
    SourceRows[static_cast<std::size_t>(Row)] = SourceBitmap.ScanLine(Row);
}

}  // namespace

void CreateRunState() {
  SourceBitmap = TBitmap24();
  SoundFormat = StandardSoundFormat();
  WaveHeader = MakeWaveHeader(SoundFormat);
  SampleBuffer.assign(WaveHeader.DataSize, 0);
}

void LoadPicture(const std::string& FileName) {
  if (!HasPngExtension(FileName)) return;
  {
    TPngObject Picture;
    Picture.LoadFromFile(FileName);
    SourceBitmap.SetWidth(static_cast<std::int32_t>(Picture.Width()));
    SourceBitmap.SetHeight(static_cast<std::int32_t>(Picture.Height()));
    Picture.Draw(SourceBitmap);
  }
  RebuildSourceRows();
  WaveFileName = WaveFileNameFor(FileName);
}

void DecodeSpiral(TProgress& ProgressBar, const TDecodeInspector& Inspect) {
  DecodeSamples(SourceView(), SoundFormat.SampleRate, ProgressBar, SampleBuffer, Inspect);
  ProgressBar.SetPosition(0);
  WriteWaveFile();
}

void WriteWaveFile() { SaveWaveFile(WaveHeader, SampleBuffer, WaveFileName); }

TRasterView SourceView() {
  return TRasterView{SourceRows.data(), SourceBitmap.Width(),
                     static_cast<std::int32_t>(SourceRows.size())};
}
