#pragma once
// The progress bar as the decoder drives it: a maximum, one step at a time,
// and a position. The window's bar and the command line's meter implement it.
class TProgress {
 public:
  virtual ~TProgress() = default;
  virtual void SetMax(int Max) = 0;
  virtual void StepIt() = 0;
  virtual void SetPosition(int Position) = 0;
};

// A bar that shows nothing, for callers that want no progress.
class TNoProgress final : public TProgress {
 public:
  void SetMax(int) override {}
  void StepIt() override {}
  void SetPosition(int) override {}
};
