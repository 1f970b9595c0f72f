// The commands the simulated probe unit obeys: ENQ starts the frame stream, EOT stops it.
#pragma once

#include <QByteArrayView>

// Follows the bytes received from the program, in order; every other byte is ignored.
class ProbeCommands {
 public:
  static constexpr char kEnq = 5;
  static constexpr char kEot = 4;

  enum Event { None, Started, Stopped };

  // Takes one received byte; tells whether it started or stopped the stream.
  Event take(char byte) {
    if (byte == kEnq && !m_streaming) {
      m_streaming = true;
      return Started;
    }
    if (byte == kEot && m_streaming) {
      m_streaming = false;
      return Stopped;
    }
    return None;
  }

  bool streaming() const { return m_streaming; }
  void stop() { m_streaming = false; }

 private:
  bool m_streaming = false;
};
