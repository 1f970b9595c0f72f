// RC4 stream cipher.
#include "platform/crypto/rc4.h"

#include <openssl/crypto.h>

#include <utility>

Rc4::Rc4(const QByteArray& key) {
  for (int i = 0; i < 256; ++i) m_s[i] = static_cast<std::uint8_t>(i);
  // Without this return, key.size() of 0 would be a division by zero below; the table stays in its
  // initial order.
  if (key.isEmpty()) return;
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + m_s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(m_s[i], m_s[j]);
  }
}

Rc4::~Rc4() { OPENSSL_cleanse(m_s.data(), m_s.size()); }

void Rc4::apply(std::uint8_t* data, std::size_t length) {
  // m_i and m_j are members, so the next call continues the key stream where this one stopped.
  for (std::size_t n = 0; n < length; ++n) {
    m_i = static_cast<std::uint8_t>(m_i + 1);
    m_j = static_cast<std::uint8_t>(m_j + m_s[m_i]);
    std::swap(m_s[m_i], m_s[m_j]);
    data[n] ^= m_s[static_cast<std::uint8_t>(m_s[m_i] + m_s[m_j])];
  }
}
