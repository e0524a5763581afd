#pragma once
// Recording what reaches the test sound server's null sink, through parec on
// its monitor, in the sink's own format: one byte per played sample.
#include <QProcess>

#include <cstdint>
#include <span>
#include <vector>

// The latency the recording asks of the server. The null sink then renders
// up to this far ahead of time, and what it has rendered ahead when a stream
// pauses can reach the recording twice or not at all.
constexpr int MonitorLatencyMs = 50;

class TMonitorRecording {
 public:
  TMonitorRecording();
  ~TMonitorRecording();
  TMonitorRecording(const TMonitorRecording&) = delete;
  TMonitorRecording& operator=(const TMonitorRecording&) = delete;

  // The monitor delivers silence while nothing plays, so bytes arriving show
  // that the recording runs. Waits a few seconds at most.
  bool Started();
  // Everything recorded so far.
  const std::vector<std::uint8_t>& Bytes();
  // Waits out what is already on its way to the monitor, then listens for
  // a while: true when nothing but silence came.
  bool StaysSilent();
  // Listens for a while: true when anything but silence came.
  bool Sounds();

 private:
  QProcess FRecorder;
  std::vector<std::uint8_t> FBytes;
};

std::vector<std::uint8_t> WithoutSilence(std::span<const std::uint8_t> Samples);
bool AllSilent(std::span<const std::uint8_t> Samples);
