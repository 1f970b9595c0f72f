#include "tools/probe_sim/probe_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProbeCommands, EnqStartsAndEotStops) {
  ProbeCommands commands;
  std::vector<ProbeCommands::Event> events;
  for (char byte : {'\x01', '\x04', '\x05', '\x05', 'x', '\x04', '\x04', '\x05'})
    events.push_back(commands.take(byte));
  using E = ProbeCommands::Event;
  EXPECT_EQ(events, std::vector<E>({E::None, E::None, E::Started, E::None, E::None, E::Stopped,
                                    E::None, E::Started}));
  EXPECT_TRUE(commands.streaming());
}

}  // namespace
