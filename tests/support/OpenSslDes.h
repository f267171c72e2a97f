// OpenSSL's DES-ECB, the independent cipher that the tests and the benchmark hold ours against.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace qorvanel::testsupport {

// DES-ECB without padding; the input must be a whole number of blocks. Throws on any OpenSSL failure.
QByteArray openSslDesEcb(const std::array<std::uint8_t, 8> &key, QByteArrayView input, bool encipher);

} // namespace qorvanel::testsupport
