#include "frame_generator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSamples = 500;
constexpr char kEtx = 3;
// Where each echo may lie so the receiver's gates see it (echo 3 leaves room for its tail).
constexpr int kEchoFirst[3] = {25, 78, 193};
constexpr int kEchoLast[3] = {77, 174, 490};

// No sample may read as the frame end.
uint8_t sampleByte(int value) {
  value = std::clamp(value, 0, 255);
  return static_cast<uint8_t>(value == kEtx ? kEtx + 1 : value);
}

// A sharp echo rising from silence at position p: strong at p, decaying behind it.
void putEcho(std::array<int, kSamples>& s, int p, int peak) {
  for (int k = std::max(0, p - 8); k < p; ++k) s[k] = 0;
  static constexpr double kShape[] = {1.0, 0.85, 0.6, 0.4, 0.22, 0.1};
  for (int k = 0; k < 6 && p + k < kSamples; ++k)
    s[p + k] = std::max(s[p + k], static_cast<int>(std::lround(peak * kShape[k])));
}

// A weak bump that never counts as an echo.
void putBump(std::array<int, kSamples>& s, int p, int peak) {
  static constexpr double kShape[] = {0.5, 1.0, 0.6, 0.3};
  for (int k = 0; k < 4 && p + k < kSamples; ++k)
    s[p + k] = std::max(s[p + k], static_cast<int>(std::lround(peak * kShape[k])));
}

}  // namespace

std::optional<SimulatedEye> parseSimulatedEye(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == QLatin1String("phakic")) return SimulatedEye::Phakic;
  if (n == QLatin1String("aphakic")) return SimulatedEye::Aphakic;
  if (n == QLatin1String("pseudophakic")) return SimulatedEye::Pseudophakic;
  return std::nullopt;
}

std::array<int, 3> defaultEchoPositions(SimulatedEye eye) {
  switch (eye) {
    case SimulatedEye::Aphakic:
      return {0, 0, 290};
    case SimulatedEye::Pseudophakic:
      return {52, 0, 300};
    case SimulatedEye::Phakic:
      break;
  }
  return {40, 100, 300};
}

FrameGenerator::FrameGenerator(const FrameOptions& options, uint32_t seed)
    : m_options(options),
      m_base(options.echoPositions.value_or(defaultEchoPositions(options.eye))),
      m_random(seed) {
  m_options.nFiller = std::max(m_options.nFiller, 10);
  m_options.nJitter = std::max(m_options.nJitter, 0);
  if (m_options.eye == SimulatedEye::Pseudophakic)
    m_base[1] = 0;  // the lens implant echoes instead
}

int FrameGenerator::jittered(int position, int first, int last) {
  if (position == 0) return 0;
  std::uniform_int_distribution<int> move(-m_options.nJitter, m_options.nJitter);
  return std::clamp(position + move(m_random), first, last);
}

QByteArray FrameGenerator::next() {
  ++m_frames;
  std::array<int, kSamples> s{};
  std::uniform_int_distribution<int> noise(0, 19);
  for (int& v : s) {
    const int r = noise(m_random);
    v = r < 12 ? 0 : r - 8;  // mostly silence, a little noise up to 11
  }
  // Transmit pulse, then a clean lead-in well below 75 from position 7 on.
  static constexpr int kPulse[] = {250, 245, 232, 212, 170, 120, 70, 40, 20, 8};
  for (int k = 0; k < 10; ++k) s[k] = kPulse[k];

  std::array<int, 3> pos{};
  for (int e = 0; e < 3; ++e) pos[e] = jittered(m_base[e], kEchoFirst[e], kEchoLast[e]);
  if (pos[0] != 0 && pos[1] != 0 && pos[1] <= pos[0] + 8) pos[1] = std::min(pos[0] + 9, 174);

  std::uniform_int_distribution<int> peak(215, 255);
  if (m_options.eye == SimulatedEye::Aphakic) putBump(s, 45, 90);  // remnants, not an echo
  if (pos[0] != 0) putEcho(s, pos[0], peak(m_random));
  if (m_options.eye == SimulatedEye::Pseudophakic && pos[0] != 0) {
    // The implant rings: strong repeats behind its front echo, all before position 175.
    for (int k = 1; k <= 3; ++k) {
      const int p = pos[0] + 12 * k;
      if (p < 170) putEcho(s, p, 245 - 12 * k);
    }
  }
  if (pos[1] != 0) putEcho(s, pos[1], peak(m_random));
  if (pos[2] != 0) {
    putEcho(s, pos[2], peak(m_random));
    // Sclera and orbit behind the retina, weaker and weaker.
    for (int k = 1; k <= 3; ++k)
      if (pos[2] + 15 * k < kSamples - 4) putBump(s, pos[2] + 15 * k, 190 - 40 * k);
  }

  QByteArray frame;
  frame.reserve(kSamples + m_options.nFiller + 2);
  for (int v : s) frame.append(static_cast<char>(sampleByte(v)));
  for (int k = 0; k < m_options.nFiller; ++k) frame.append(static_cast<char>(0x10 + k % 16));
  m_lastStatusZero = m_options.nStatusInterval > 0 && m_frames % m_options.nStatusInterval == 0;
  frame.append(m_lastStatusZero ? '\0' : '\x01');
  frame.append(kEtx);
  m_lastPositions = pos;
  return frame;
}
