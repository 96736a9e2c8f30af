#pragma once
// A parameterised case's display name made into a name GoogleTest accepts:
// every character but letters and digits becomes '_'.
//
//   INSTANTIATE_TEST_SUITE_P(Loops, MyTest, ::testing::ValuesIn(Cases()),
//                            InventoryTest::NameOfCase<MyCase>);

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace InventoryTest {

inline std::string TestNameOf(const std::string& display) {
    std::string name;
    name.reserve(display.size());
    for (char at : display) {
        name += std::isalnum(static_cast<unsigned char>(at)) ? at : '_';
    }
    return name;
}

template <typename Case>
std::string NameOfCase(const ::testing::TestParamInfo<Case>& info) {
    return TestNameOf(info.param.name);
}

}  // namespace InventoryTest
