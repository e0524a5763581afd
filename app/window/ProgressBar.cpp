#include "app/window/ProgressBar.h"

#include <algorithm>

TProgressBar::TProgressBar(QWidget* Parent) : QProgressBar(Parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
  setOrientation(Qt::Horizontal);
}

// One step of 1; the bar never runs past its maximum.
void TProgressBar::StepIt() { setValue(std::min(value() + 1, maximum())); }
