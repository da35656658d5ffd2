#pragma once
// The gMock matchers the tests use, in the support namespace, so that a test's one
// `using namespace testing;` brings them with the rest of the support.

#include <gmock/gmock.h>

namespace korvani::test {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

}  // namespace korvani::test
