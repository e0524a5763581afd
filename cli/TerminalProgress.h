#pragma once
// The decoder's progress as a one-line bar on a terminal's standard error.
#include "platform/Progress.h"

class TTerminalProgress final : public TProgress {
 public:
  void SetMax(int Max) override;
  void StepIt() override;
  // Position 0 ends the bar and clears its line.
  void SetPosition(int Position) override;
  // Ends a bar that a failure left standing, so the message starts its own line.
  void Abandon();

 private:
  void Draw();
  int FMax = 0;
  int FPosition = 0;
  int FDrawnCells = -1;  // -1: no bar on the line
};
