#include "OpenSslDes.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qorvanel::testsupport {

namespace {

// OpenSSL 3 keeps single DES in its legacy provider; the default one must stay loaded beside it.
EVP_CIPHER *desEcb()
{
    static EVP_CIPHER *cipher = [] {
        if (OSSL_PROVIDER_load(nullptr, "legacy") == nullptr || OSSL_PROVIDER_load(nullptr, "default") == nullptr) {
            throw std::runtime_error("OpenSSL's legacy provider is not available");
        }
        EVP_CIPHER *fetched = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        if (fetched == nullptr) {
            throw std::runtime_error("OpenSSL has no DES-ECB");
        }
        return fetched;
    }();
    return cipher;
}

} // namespace

QByteArray openSslDesEcb(const std::array<std::uint8_t, 8> &key, QByteArrayView input, bool encipher)
{
    static const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                         &EVP_CIPHER_CTX_free);
    if (!context || input.size() % 8 != 0 ||
        EVP_CipherInit_ex2(context.get(), desEcb(), key.data(), nullptr, encipher ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        throw std::runtime_error("OpenSSL DES-ECB could not be set up");
    }
    QByteArray output(input.size() + 8, '\0');
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw std::runtime_error("OpenSSL DES-ECB failed");
    }
    output.truncate(written + finalWritten);
    return output;
}

QByteArray cutAtFirstZero(QByteArray bytes)
{
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) {
        bytes.truncate(zero);
    }
    return bytes;
}

QByteArray openSslDecipherHex(const std::array<std::uint8_t, 8> &key, QByteArrayView value)
{
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    if (!std::all_of(value.begin(), value.end(), isHexDigit)) {
        return {};
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); i += 2) {
        bytes.append(static_cast<char>(
            value.sliced(i, std::min<qsizetype>(2, value.size() - i)).toByteArray().toUInt(nullptr, 16)));
    }
    bytes.append((8 - bytes.size() % 8) % 8, '\0');
    return cutAtFirstZero(openSslDesEcb(key, bytes, false));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, QByteArrayView content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content.data(), content.size()) == content.size();
}

} // namespace qorvanel::testsupport
