#pragma once
// The decoder pass begun while the picture is still arriving, on a thread of
// its own, so that on a machine of two processors the second one unwraps
// while the first inflates.
//
// Every read of an unwrapped row falls on the source rows its ray crosses;
// once the centre is known, a row can be unwrapped as soon as the last of
// them is final. The centre needs the rows of the centre window, whose dark
// pixels usually end well before it does (a disc in the middle): once the
// window's rows have shown no dark pixel for a while, the centroid of those
// seen so far is taken as the centre, and the rows are unwrapped in the
// order their rays' source rows arrive. The guess is checked as the rest of
// the window arrives: the centre is the centroid of whole-number sums, so
// equal sums give it to the last bit; any dark pixel after the guess throws
// the rows unwrapped so far away and the guess is made again. Each row is
// unwrapped as UnwrapRows unwraps it, and, as in the pass run after the load,
// the first rows of the turn are kept and every later row is read at the
// tracks they show while its bytes are at hand, on the thread that unwrapped
// it (read back on another processor, a kept raster cost more than its
// unwrapping ahead saved); the column sums are whole numbers, added in any
// order, and the pass ends as that one does (EndSurveyingPass). So the bytes
// are those of the pass run after the load.
//
// The pass's own effects all come at its end, in Finish, on the caller's
// thread and in their order: the bar's maximum, a step per row in row order
// (each row once it is unwrapped), then the tracks and the samples. Where the
// work ahead cannot vouch for the result (a picture not stored straight into
// the raster the pass reads, a load that failed, no dark pixel in
// the window, no memory or thread for it), Finish says so before any effect
// and the caller runs the pass as before.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "platform/Progress.h"
#include "platform/RasterWatcher.h"

class TPassAhead final : public TRasterWatcher {
 public:
  explicit TPassAhead(std::int32_t SampleRate);
  // Forget()s.
  ~TPassAhead() override;
  TPassAhead(const TPassAhead&) = delete;
  TPassAhead& operator=(const TPassAhead&) = delete;

  // A raster given again (a load read a second time) starts the work anew.
  void Begin(const TRasterView& Rows) override;
  void Arrived(std::int32_t Rows) override;
  void Forget() override;

  // Returns once the thread has done all it can with the rows arrived so
  // far, for a caller that tells it of the rows as a slow filler would (the
  // tests and the fuzzer, so that each wrong guess is met).
  void WaitUntilIdle();

  // DecodeSamples(Source, SampleRate, Progress, Samples) without an
  // inspector, where Source is the raster watched, every row of it arrived;
  // none otherwise, before Progress or Samples is touched. Once it has begun
  // to step Progress, raises what DecodeSamples would. Once only.
  std::optional<TDecodeReport> Finish(const TRasterView& Source, TProgress& Progress,
                                      std::span<std::uint8_t> Samples);

 private:
  struct TWork;

  void Ahead();
  // Whether rows [0, Rows) have arrived, waiting for them until they have or
  // the work is stopped.
  bool WaitForRows(std::int32_t Rows);
  void Stop();

  std::int32_t FSampleRate;
  std::vector<const std::uint8_t*> FRows;
  TRasterView FSource;
  std::atomic<std::int32_t> FArrived{0};
  std::atomic<std::int32_t> FWanted{0};  // the rows the thread waits for
  std::atomic<std::uint32_t> FSignal{0};  // moves on each event that may end a wait
  std::atomic<bool> FStopped{false};
  std::atomic<std::int32_t> FIdleAt{0};  // the rows the thread last went to sleep waiting for
  std::unique_ptr<TWork> FWork;
  std::thread FThread;
};
