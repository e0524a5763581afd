/*
 * A parec child process records without pause, and its output gathers in one growing buffer.
 * Bytes() moves what has arrived into that buffer, so the checks go through it: they mark the size
 * so far, let events run for a while, and judge only what came after the mark.
 */
#include "MonitorRecording.h"

#include <algorithm>
#include <iterator>

#include "SoundFiles.h"

using namespace std::chrono_literals;

namespace {

// The monitor of the null sink that SoundServer.sh loads.
constexpr const char* MonitorName = "korvane_test.monitor";

}  // namespace

TMonitorRecording::TMonitorRecording() {
  FRecorder.start("parec", {"--device", MonitorName, "--format=u8", "--channels=1",
                            "--rate=22050", "--latency-msec=" + QString::number(MonitorLatencyMs),
                            "--raw"});
}

TMonitorRecording::~TMonitorRecording() {
  FRecorder.kill();
  // Waits for the killed process to end before the QProcess member is destroyed.
  FRecorder.waitForFinished(2000);
}

bool TMonitorRecording::Started() {
  // 2205 bytes are a tenth of a second at 22050 one-byte samples a second.
  return WaitFor([this] { return Bytes().size() > 2205; }, 5s);
}

// A later call may move the buffer, so a span over the result holds only until then.
const std::vector<std::uint8_t>& TMonitorRecording::Bytes() {
  const QByteArray More = FRecorder.readAllStandardOutput();
  FBytes.insert(FBytes.end(), More.begin(), More.end());
  return FBytes;
}

bool TMonitorRecording::StaysSilent() {
  RunEventsFor(300ms);
  const std::size_t Mark = Bytes().size();
  RunEventsFor(500ms);
  return AllSilent(std::span(Bytes()).subspan(Mark));
}

bool TMonitorRecording::Sounds() {
  const std::size_t Mark = Bytes().size();
  RunEventsFor(600ms);
  return !AllSilent(std::span(Bytes()).subspan(Mark));
}

std::vector<std::uint8_t> WithoutSilence(std::span<const std::uint8_t> Samples) {
  std::vector<std::uint8_t> Sounding;
  std::ranges::copy_if(Samples, std::back_inserter(Sounding),
                       [](std::uint8_t Sample) { return Sample != SilentSample; });
  return Sounding;
}

bool AllSilent(std::span<const std::uint8_t> Samples) {
  return std::ranges::all_of(Samples, [](std::uint8_t Sample) { return Sample == SilentSample; });
}
