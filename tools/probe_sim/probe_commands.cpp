#include "tools/probe_sim/probe_commands.h"

#include "acquisition/poll_protocol.h"

#include <utility>

std::vector<ProbeCommands::Event> ProbeCommands::take(char byte) {
  static const auto kRequest = pollRequest();
  std::vector<Event> events;
  if (static_cast<std::uint8_t>(byte) == kRequest[m_held]) {
    if (++m_held == kPollRequestLength) {
      m_held = 0;
      events.push_back(Polled);
    }
    return events;
  }
  // Only the first request byte is the unit address, so no held byte after it can begin a request.
  const int held = std::exchange(m_held, 0);
  for (int k = 1; k < held; ++k) command(static_cast<char>(kRequest[k]), events);
  if (static_cast<std::uint8_t>(byte) == kRequest[0]) {
    m_held = 1;
  } else {
    command(byte, events);
  }
  return events;
}

void ProbeCommands::command(char byte, std::vector<Event>& events) {
  if (byte == kEnq && !m_streaming) {
    m_streaming = true;
    events.push_back(Started);
  } else if (byte == kEot && m_streaming) {
    m_streaming = false;
    events.push_back(Stopped);
  }
}
