#pragma once
// The sampled Gaussian that blurs a picture: the encoder's soft-scan damage
// and the footprint through which the high-fidelity decoder sees it.
#include <vector>

// Weights at -R..R pixels, R = ceil(3 Sigma), normalised to sum to 1.
std::vector<double> GaussianKernel(double Sigma);
