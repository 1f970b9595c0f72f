/*
 * Builds the simulated unit's answer to a poll request. The samples of a generated frame are
 * packed by makePollResponse, and for the bad-CRC kinds one CRC byte of the finished response is
 * then spoiled.
 */
#include "tools/probe_sim/poll_reply.h"

#include "acquisition/poll_protocol.h"

#include <algorithm>
#include <array>

std::optional<PollReply> parsePollReply(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == QLatin1String("valid")) return PollReply::Valid;
  if (n == QLatin1String("bad-crc1")) return PollReply::BadCrcBlock1;
  if (n == QLatin1String("bad-crc2")) return PollReply::BadCrcBlock2;
  if (n == QLatin1String("none")) return PollReply::None;
  return std::nullopt;
}

QByteArray pollReplyBytes(PollReply reply, const QByteArray& frame) {
  if (reply == PollReply::None) return {};
  // A frame shorter than kPollFrameSamples leaves zeros at the end; whatever lies beyond that
  // length is not carried.
  std::array<std::uint8_t, kPollFrameSamples> samples{};
  std::copy_n(frame.constData(), std::min<qsizetype>(frame.size(), kPollFrameSamples),
              samples.begin());
  QByteArray bytes = makePollResponse(samples);
  if (reply == PollReply::BadCrcBlock1 || reply == PollReply::BadCrcBlock2) {
    // Block 2 starts kPollBlockLength bytes in, so the same offset finds the CRC in either block.
    // XOR with 0xFF changes the byte whatever its value.
    const int at = (reply == PollReply::BadCrcBlock1 ? 0 : kPollBlockLength) + kPollBlockCrcAt;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
  }
  return bytes;
}

QString pollReplyReport(PollReply reply) {
  switch (reply) {
    case PollReply::Valid:
      return QStringLiteral("poll answered");
    case PollReply::BadCrcBlock1:
      return QStringLiteral("poll answered with a bad CRC in block 1");
    case PollReply::BadCrcBlock2:
      return QStringLiteral("poll answered with a bad CRC in block 2");
    case PollReply::None:
      break;
  }
  return QStringLiteral("poll left unanswered");
}
