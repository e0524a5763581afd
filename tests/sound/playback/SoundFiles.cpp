/*
 * Makes test sounds with a known byte sequence, writes them as files, and waits while Qt events
 * keep being delivered, so that the player can work during a test.
 */
#include "SoundFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <fstream>
#include <stdexcept>

#include "sound/SoundFormat.h"
#include "sound/WaveWriter.h"

std::vector<std::uint8_t> MarkedSound(std::size_t SilentCount, std::size_t Count) {
  std::vector<std::uint8_t> Samples(SilentCount, SilentSample);
  std::uint32_t State = 12345;
  // Draws equal to 128 are skipped, so the loop runs until the length is right, not for a fixed
  // number of rounds.
  while (Samples.size() < SilentCount + Count) {
    State = State * 1103515245u + 12345u;  // the C standard's example generator
    const auto Sample = static_cast<std::uint8_t>(State >> 16);
    if (Sample != SilentSample) Samples.push_back(Sample);
  }
  return Samples;
}

void WriteDecodedWave(const std::string& Name, std::span<const std::uint8_t> Samples) {
  TSoundFormat Format = StandardSoundFormat();
  if (Samples.size() % Format.SampleRate != 0)
    throw std::invalid_argument("the header holds whole seconds only");
  // Dividing first is exact after the check above: 44100 samples give 2, then 2000 ms.
  Format.DurationMs = static_cast<std::int32_t>(Samples.size() / Format.SampleRate * 1000);
  SaveWaveFile(MakeWaveHeader(Format), Samples, Name);
}

void WriteBytes(const std::string& Name, std::span<const std::uint8_t> Bytes) {
  std::ofstream(Name, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
}

bool WaitFor(const std::function<bool()>& Done, std::chrono::milliseconds Limit) {
  QElapsedTimer Clock;
  Clock.start();
  // Done is asked before the clock, so a condition that already holds succeeds even with a limit
  // of zero.
  while (!Done()) {
    if (Clock.elapsed() >= Limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

void RunEventsFor(std::chrono::milliseconds Time) {
  WaitFor([] { return false; }, Time);
}
