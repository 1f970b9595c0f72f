#include "tools/probe_sim/paced_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = PacedOutput::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point t0 = Clock::time_point{} + std::chrono::seconds(5);

// Sends whatever is due at each of the times (ms after t0); returns the bytes sent at each.
std::vector<qsizetype> sendAt(PacedOutput& out, const std::vector<double>& times) {
  std::vector<qsizetype> sent;
  for (double ms : times) {
    const auto now = t0 + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double, std::milli>(ms));
    const qsizetype n = out.due(now);
    out.drop(n);
    sent.push_back(n);
  }
  return sent;
}

TEST(PacedOutput, AFrameGoesOutAtTheLineRate) {
  // 115200 baud carries 11520 bytes a second: a 512-byte frame takes 44.4 ms.
  PacedOutput out;
  out.add(QByteArray(512, 'x'), t0, 11520);
  EXPECT_EQ(sendAt(out, {0, 1, 10, 10, 44, 45}), (std::vector<qsizetype>{1, 11, 104, 0, 391, 5}));
  EXPECT_FALSE(out.pending());
}

TEST(PacedOutput, QueuedBytesFollowTheWaitingOnesAndAnIdleLineStartsAtOnce) {
  PacedOutput out;
  out.add(QByteArray(10, 'a'), t0, 1000);  // one byte per millisecond
  EXPECT_EQ(sendAt(out, {4.5}), (std::vector<qsizetype>{5}));
  out.add(QByteArray(10, 'b'), t0 + milliseconds(5), 1000);
  EXPECT_EQ(sendAt(out, {9.5, 30}), (std::vector<qsizetype>{5, 10}));
  EXPECT_EQ(out.nextDue(), t0 + milliseconds(20));

  // Long after the line went idle, the next bytes start when they are queued, not earlier.
  out.add(QByteArray(3, 'c'), t0 + milliseconds(100), 1000);
  EXPECT_EQ(sendAt(out, {99, 100, 101.5}), (std::vector<qsizetype>{0, 1, 1}));
  EXPECT_EQ(out.waiting(), QByteArrayView("c"));
}

TEST(PacedOutput, BytesTheLineDidNotTakeStayDue) {
  PacedOutput out;
  out.add(QByteArray("abcdef"), t0, 1000);
  const auto now = t0 + microseconds(3500);
  ASSERT_EQ(out.due(now), 4);
  out.drop(1);  // the line took only one
  EXPECT_EQ(out.due(now), 3);
  EXPECT_EQ(out.waiting(), QByteArrayView("bcdef"));
  out.clear();
  EXPECT_FALSE(out.pending());
  EXPECT_EQ(out.due(now), 0);
}

}  // namespace
