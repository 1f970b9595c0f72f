/*
 * Keeps a byte queue and the time its first byte is due: the caller asks due(), writes, and
 * reports to drop(), which moves that time on.
 */
#include "tools/probe_sim/paced_output.h"

#include <algorithm>
#include <cmath>

void PacedOutput::add(QByteArrayView bytes, Clock::time_point now, double bytesPerSecond) {
  if (bytesPerSecond > 0) m_rate = bytesPerSecond;
  if (m_waiting.isEmpty()) m_next = std::max(m_next, now);  // the line was idle
  m_waiting.append(bytes);
}

qsizetype PacedOutput::due(Clock::time_point now) const {
  if (m_waiting.isEmpty() || now < m_next) return 0;
  const double seconds = std::chrono::duration<double>(now - m_next).count();
  // The +1 is the byte due at m_next itself: 4.5 ms later at 1000 bytes a second, 4 + 1 = 5 are
  // due.
  const double carried = std::floor(seconds * m_rate) + 1;
  return carried >= double(m_waiting.size()) ? m_waiting.size() : qsizetype(carried);
}

void PacedOutput::drop(qsizetype n) {
  n = std::clamp<qsizetype>(n, 0, m_waiting.size());
  m_waiting.remove(0, n);
  // Counting from m_next, not from now, keeps late calls from slowing the line.
  m_next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(n / m_rate));
}
