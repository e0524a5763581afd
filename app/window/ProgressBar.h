#pragma once
// The window's progress bar as the decoder drives it. Each change is asked
// of the bar control directly; the bar repaints itself when its filled
// part changes, as the run does not hand control back to the event loop.
#include <QProgressBar>

#include "platform/Progress.h"

class TProgressBar : public QProgressBar, public TProgress {
 public:
  explicit TProgressBar(QWidget* Parent);

  void SetMax(int Max) override { setMaximum(Max); }
  void StepIt() override;
  void SetPosition(int Position) override { setValue(Position); }
};
