#pragma once
// Table-driven tests name each case after its Name field.
#include <gtest/gtest.h>

#include <string>

struct TCaseName {
  template <class TCase>
  std::string operator()(const testing::TestParamInfo<TCase>& Info) const {
    return Info.param.Name;
  }
};
