#pragma once
// What the high-fidelity decoder estimated, as --verbose prints it.
#include <string>

#include "fidelity/FidelityDecoder.h"

void PrintFidelityReport(const std::string& Picture, const TFidelityReport& Report);
