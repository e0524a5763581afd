/*
 * Samples exp(-x²/(2 Sigma²)) at whole pixels out to three Sigma each way, then divides by the sum
 * so a blur keeps flat areas unchanged.
 */
#include "platform/GaussianKernel.h"

#include <cmath>
#include <cstddef>

std::vector<double> GaussianKernel(double Sigma) {
  const int Radius = static_cast<int>(std::ceil(3 * Sigma));
  std::vector<double> Kernel(static_cast<std::size_t>(2 * Radius + 1));
  double Sum = 0;
  for (int At = -Radius; At <= Radius; ++At)
    Sum += Kernel[static_cast<std::size_t>(At + Radius)] =
        std::exp(-0.5 * At * At / (Sigma * Sigma));
  for (double& Weight : Kernel) Weight /= Sum;
  return Kernel;
}
