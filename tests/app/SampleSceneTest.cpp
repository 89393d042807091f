/*
 * Smoke test that the sample scene loads, runs two seconds, keeps its Turntable and logs no error.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(SampleScene, LoadsByBuildIndexAndRuns) {
  tenring::test::GameHarness h;
  ASSERT_NE(h.LoadScene("sample"), nullptr);
  h.StepSeconds(2.0);
  EXPECT_NE(tr::FindObject("Turntable"), nullptr);
  EXPECT_FALSE(h.log().Contains("error"));
}

}  // namespace
