#include "fidelity/MeasuredGeometry.h"

#include "fidelity/DrawnLayout.h"

double TMeasuredGeometry::Scale() const { return PixelsPerTurn / DrawnPixelsPerTurn; }
