// RC4 stream cipher, kept here so that the provider needs no legacy OpenSSL provider.
#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

// RC4 key stream of one key; apply() encrypts or decrypts in place and carries the stream on.
class Rc4 {
 public:
  // key: 1 to 256 bytes.
  explicit Rc4(const QByteArray& key);
  ~Rc4();
  Rc4(const Rc4&) = delete;
  Rc4& operator=(const Rc4&) = delete;

  void apply(std::uint8_t* data, std::size_t length);

 private:
  std::array<std::uint8_t, 256> m_s{};
  std::uint8_t m_i = 0;
  std::uint8_t m_j = 0;
};
