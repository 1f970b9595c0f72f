// Synthetic A-scan frames of the probe simulator, as the unit sends them on the link.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

// The kind of eye the simulated probe looks at.
enum class SimulatedEye { Phakic, Aphakic, Pseudophakic };

// Parses "phakic", "aphakic" or "pseudophakic".
std::optional<SimulatedEye> parseSimulatedEye(const QString& name);

// What the generated frames look like.
struct FrameOptions {
  SimulatedEye eye = SimulatedEye::Phakic;
  // Echo positions of echoes 1 to 3 (0 = no such echo); empty takes the eye's usual positions.
  std::optional<std::array<int, 3>> echoPositions;
  int nJitter = 2;          // each echo moves by up to this many positions per frame
  int nFiller = 10;         // unused bytes after the samples, at least 10
  int nStatusInterval = 5;  // every Nth frame has status 0 (0 = never)
};

// The usual echo positions of an eye kind (a 0 marks an echo the eye does not have).
std::array<int, 3> defaultEchoPositions(SimulatedEye eye);

// Makes one probe frame after another: 500 samples, filler, status byte, ETX.
class FrameGenerator {
 public:
  FrameGenerator(const FrameOptions& options, uint32_t seed);

  // The next frame, ETX included.
  QByteArray next();

  // Where the echoes of the last frame start (0 = none), as the echo search should find them.
  const std::array<int, 3>& lastEchoPositions() const { return m_lastPositions; }
  bool lastStatusZero() const { return m_lastStatusZero; }
  int framesMade() const { return m_frames; }

 private:
  int jittered(int position, int first, int last);

  FrameOptions m_options;
  std::array<int, 3> m_base;
  std::mt19937 m_random;
  std::array<int, 3> m_lastPositions{0, 0, 0};
  bool m_lastStatusZero = false;
  int m_frames = 0;
};
