// A test that needs a tool the project's scripts install (an editor, one of
// Fuse's utilities, genhtml): skipped where it is missing, but failed under
// CI=true, where scripts/install-test-deps has installed it and a skip would
// hide that the behaviour went untested.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test {

inline bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace test

// In a TEST's body: ends it, as a failure under CI, else as a skip.
#define QUORVANE_TOOL_MISSING(why)             \
  do {                                         \
    if (test::in_ci()) FAIL() << why;          \
    GTEST_SKIP() << why << " (CI=true fails)"; \
  } while (0)
