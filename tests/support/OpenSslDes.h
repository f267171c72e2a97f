// OpenSSL's DES-ECB, the independent cipher that the tests and the benchmark hold ours against,
// and the small byte helpers that go with checking deciphered data.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace qorvanel::testsupport {

// DES-ECB without padding; the input must be a whole number of blocks. Throws on any OpenSSL failure.
QByteArray openSslDesEcb(const std::array<std::uint8_t, 8> &key, QByteArrayView input, bool encipher);

// Deciphered bytes as text: everything before the first zero byte.
QByteArray cutAtFirstZero(QByteArray bytes);

// A stored hexadecimal value deciphered by OpenSSL under the DES key: two digits to a byte, a lone last
// digit a byte of its own, zero-filled to whole blocks, cut at the first zero byte. Empty when a
// character is not a hex digit.
QByteArray openSslDecipherHex(const std::array<std::uint8_t, 8> &key, QByteArrayView value);

// A whole file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Creates or replaces the file with these bytes; whether it worked.
bool writeFile(const QString &path, QByteArrayView content);

} // namespace qorvanel::testsupport
