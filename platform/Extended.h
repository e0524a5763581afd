#pragma once
// The decoder keeps every real in the x87 extended format: 64-bit significand,
// 15-bit exponent, round to nearest. Its output bytes depend on that format.
#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must have a 15-bit exponent");
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 2,
              "unexpected floating-point evaluation method");

using TExtended = long double;
