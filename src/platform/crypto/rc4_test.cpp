// RC4 against published key streams.
#include "platform/crypto/rc4.h"

#include <gtest/gtest.h>

namespace {

// Each call builds a new Rc4 and so starts the key stream from its beginning. The data comes by
// value, which leaves the caller's copy unchanged.
QByteArray run(const QByteArray& key, QByteArray data) {
  Rc4 rc4(key);
  rc4.apply(reinterpret_cast<std::uint8_t*>(data.data()), static_cast<std::size_t>(data.size()));
  return data;
}

TEST(Rc4, MatchesPublishedVectors) {
  struct Case {
    QByteArray key;
    QByteArray plain;
    QByteArray cipherHex;
  };
  // The cipher texts are in lower case because toHex() produces lower case. Sixteen zero bytes as
  // plain text make the output the key stream itself.
  const Case cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
      // RFC 6229, 40-bit key 0x0102030405: the first 16 bytes of the key stream.
      {QByteArray::fromHex("0102030405"), QByteArray(16, '\0'), "b2396305f03dc027ccc3524a0a1118a8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.key, c.plain).toHex(), c.cipherHex) << c.key.toHex().constData();
    EXPECT_EQ(run(c.key, QByteArray::fromHex(c.cipherHex)), c.plain);
  }
}

TEST(Rc4, StreamCarriesOnAcrossCalls) {
  const QByteArray key("Secret");
  QByteArray whole("Attack at dawn");
  Rc4 once(key);
  once.apply(reinterpret_cast<std::uint8_t*>(whole.data()), static_cast<std::size_t>(whole.size()));

  QByteArray parts("Attack at dawn");
  Rc4 twice(key);
  // Five bytes and then nine: the second call must start with the sixth byte of the key stream, or
  // the parts differ from the whole.
  twice.apply(reinterpret_cast<std::uint8_t*>(parts.data()), 5);
  twice.apply(reinterpret_cast<std::uint8_t*>(parts.data()) + 5,
              static_cast<std::size_t>(parts.size() - 5));
  EXPECT_EQ(parts, whole);
}

}  // namespace
