/*
 * Draws a bar on standard error by rewriting one line after a carriage return. Ending it sets
 * FDrawnCells to -1, so the next SetMax draws even an empty bar.
 */
#include "cli/TerminalProgress.h"

#include <cstdio>
#include <string>

namespace {

constexpr int Cells = 40;

}  // namespace

void TTerminalProgress::SetMax(int Max) {
  FMax = Max;
  FPosition = 0;
  Draw();
}

void TTerminalProgress::StepIt() {
  if (FPosition < FMax) ++FPosition;
  Draw();
}

void TTerminalProgress::SetPosition(int Position) {
  FPosition = Position;
  if (Position != 0) return Draw();
  // Blanks 60 columns, enough for the 58 a full bar takes.
  if (FDrawnCells >= 0) std::fprintf(stderr, "\r%*s\r", Cells + 20, "");
  FDrawnCells = -1;
}

void TTerminalProgress::Abandon() {
  if (FDrawnCells >= 0) std::fputc('\n', stderr);
  FDrawnCells = -1;
}

// Redrawn only when a cell fills, not on each of the rows.
void TTerminalProgress::Draw() {
  // Multiplied as long long to avoid overflow; 20 of 80 gives 10 cells.
  const int Filled = FMax > 0 ? static_cast<int>(static_cast<long long>(FPosition) * Cells / FMax) : 0;
  if (Filled == FDrawnCells) return;
  FDrawnCells = Filled;
  const std::string Bar = std::string(Filled, '#') + std::string(Cells - Filled, '.');
  std::fprintf(stderr, "\runwrapping [%s] %3d%%", Bar.c_str(), Filled * 100 / Cells);
  std::fflush(stderr);
}
