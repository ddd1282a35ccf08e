#include "platform/platform.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

namespace {

double milliseconds_between(std::chrono::steady_clock::time_point start,
                            std::chrono::steady_clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// The steady clock, read just outside and just inside the two tick readings, bounds the span
// the tick must show around a real 50 ms sleep; whole-millisecond readings may each be one off.
// Counted in any unit but milliseconds, the span falls far outside those bounds. The bounds come
// from the clock, so a slow or loaded machine moves them with the tick: how long the sleep took
// is never checked.
TEST(PlatformTick, CountsMillisecondsOfARealSleep) {
  start_platform();
  const auto outer_start = std::chrono::steady_clock::now();
  const std::uint32_t start_tick = tick_milliseconds();
  const auto inner_start = std::chrono::steady_clock::now();
  const timespec fifty_milliseconds{0, 50 * 1000 * 1000};
  nanosleep(&fifty_milliseconds, nullptr);
  const auto inner_end = std::chrono::steady_clock::now();
  const std::uint32_t end_tick = tick_milliseconds();
  const auto outer_end = std::chrono::steady_clock::now();

  const double ticked = static_cast<double>(end_tick - start_tick);
  EXPECT_GT(ticked, milliseconds_between(inner_start, inner_end) - 1.0);
  EXPECT_LT(ticked, milliseconds_between(outer_start, outer_end) + 1.0);
}

}  // namespace
