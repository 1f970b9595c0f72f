// The commands the simulated probe unit obeys: ENQ starts the frame stream, EOT stops it, and the
// eight-byte poll request asks for one frame.
#pragma once

#include <vector>

// Follows the bytes received from the program, in order; every other byte is ignored. The bytes
// of a poll request are taken as a whole: its 04 and 05 are no stop and start there.
class ProbeCommands {
 public:
  static constexpr char kEnq = 5;
  static constexpr char kEot = 4;

  enum Event { Started, Stopped, Polled };

  // Takes one received byte; tells what it did, in order. A byte that breaks off a request also
  // releases the request bytes held before it, which then count as the commands they are.
  std::vector<Event> take(char byte);

  bool streaming() const { return m_streaming; }
  void stop() { m_streaming = false; }

 private:
  void command(char byte, std::vector<Event>& events);

  bool m_streaming = false;
  int m_held = 0;  // leading bytes of a poll request received so far
};
