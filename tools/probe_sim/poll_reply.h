// How the simulated unit answers a poll request: a valid response, one with a bad CRC, or none.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class PollReply { Valid, BadCrcBlock1, BadCrcBlock2, None };

// Parses "valid", "bad-crc1", "bad-crc2" or "none".
std::optional<PollReply> parsePollReply(const QString& name);

// The response that carries the first 500 bytes of a probe frame, as the reply kind makes it
// (empty for None).
QByteArray pollReplyBytes(PollReply reply, const QByteArray& frame);

// What the simulator reports for an answered poll.
QString pollReplyReport(PollReply reply);
