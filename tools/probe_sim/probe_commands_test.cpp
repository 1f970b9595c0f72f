/*
 * Feeds byte strings through a fresh command parser and compares the events, in order, and in most
 * checks also the streaming state left behind. Because the parser keeps held request bytes between
 * calls, the order of the bytes within each feed is part of what is tested.
 */
#include "tools/probe_sim/probe_commands.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

namespace {

using E = ProbeCommands::Event;

std::vector<E> feed(ProbeCommands& commands, const QByteArray& bytes) {
  std::vector<E> events;
  for (char byte : bytes) {
    const std::vector<E> got = commands.take(byte);
    events.insert(events.end(), got.begin(), got.end());
  }
  return events;
}

// The explicit length is needed because the request contains zero bytes; without it the array
// would end after 0A 03.
const QByteArray kRequest("\x0A\x03\x00\x04\x00\x00\x05\x70", 8);

TEST(ProbeCommands, EnqStartsAndEotStops) {
  ProbeCommands commands;
  // The leading 04 and the repeated 05 and 04 give no event, since only a change of the streaming
  // state is reported.
  EXPECT_EQ(feed(commands, QByteArray("\x01\x04\x05\x05x\x04\x04\x05")),
            std::vector<E>({E::Started, E::Stopped, E::Started}));
  EXPECT_TRUE(commands.streaming());
}

TEST(ProbeCommands, ThePollRequestIsTakenWholeAndStartsOrStopsNothing) {
  ProbeCommands idle;
  // The second Polled needs the held count to return to zero after the first full request.
  EXPECT_EQ(feed(idle, kRequest + kRequest), std::vector<E>({E::Polled, E::Polled}));
  EXPECT_FALSE(idle.streaming());

  ProbeCommands streaming;
  EXPECT_EQ(feed(streaming, QByteArray(1, 5) + kRequest + QByteArray(1, 4)),
            std::vector<E>({E::Started, E::Polled, E::Stopped}));
}

TEST(ProbeCommands, ABrokenOffRequestLeavesItsCommandsAsTheyAre) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<E> events;
    bool streaming;
  };
  const Case cases[] = {
      // The EOT at request byte 3 was held; the ENQ behind it breaks the request off.
      {"EOT then ENQ",
       QByteArray(1, 5) + kRequest.left(4) + QByteArray(1, 5),
       {E::Started, E::Stopped, E::Started},
       true},
      // The held ENQ of byte 6 counts once the request breaks off before its CRC.
      {"held ENQ", kRequest.left(7) + QByteArray("x"), {E::Started}, true},
      // A new address restarts the request.
      {"address again", kRequest.left(3) + kRequest, {E::Polled}, false},
      {"address within", kRequest.left(5) + kRequest, {E::Polled}, false},
  };
  // Each case gets its own parser, so neither held bytes nor streaming carry over.
  for (const Case& c : cases) {
    ProbeCommands commands;
    EXPECT_EQ(feed(commands, c.bytes), c.events) << c.name;
    EXPECT_EQ(commands.streaming(), c.streaming) << c.name;
  }
}

}  // namespace
