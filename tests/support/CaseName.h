#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vtest {

// Names the instances of a parameterised test after their cases: the case's `name`, with
// every character that may not stand in a test name as "_". Each case type also has a
// PrintTo that prints its name, so failure lines read as words too.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

}  // namespace vtest
