/*
 * Runs each reply kind from its name to the response bytes and reads them back with
 * readPollResponse, so the simulator and the receiver's protocol code must agree on the layout.
 */
#include "tools/probe_sim/poll_reply.h"

#include "acquisition/poll_protocol.h"

#include <gtest/gtest.h>

#include <span>

namespace {

TEST(PollReply, EachKindGivesTheResponseItNames) {
  QByteArray frame;
  // The values wrap at 256, so 86 gives 2. The frame is longer than the samples a response
  // carries, which also tests the cut.
  for (int i = 0; i < 512; ++i) frame.append(char(i * 3));
  struct Case {
    const char* name;
    bool block1;
    bool block2;
  };
  // The capitals check that names are read in either case.
  for (const Case c :
       {Case{"valid", true, true}, Case{"bad-crc1", false, true}, Case{"BAD-CRC2", true, false}}) {
    const auto kind = parsePollReply(QString::fromLatin1(c.name));
    ASSERT_TRUE(kind) << c.name;
    const QByteArray bytes = pollReplyBytes(*kind, frame);
    ASSERT_EQ(bytes.size(), kPollResponseLength) << c.name;
    const PollResponse r = readPollResponse(std::span(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    EXPECT_EQ(r.bBlock1Ok, c.block1) << c.name;
    EXPECT_EQ(r.bBlock2Ok, c.block2) << c.name;
    // The samples must arrive intact even when a CRC is bad, so only the CRC may have been
    // touched.
    EXPECT_TRUE(std::equal(r.samples.begin(), r.samples.end(), frame.begin(),
                           [](std::uint8_t s, char f) { return s == std::uint8_t(f); }))
        << c.name;
  }
  EXPECT_TRUE(pollReplyBytes(*parsePollReply(QStringLiteral("none")), frame).isEmpty());
  EXPECT_FALSE(parsePollReply(QStringLiteral("bad")));
}

}  // namespace
