// The decipherment of a stored value and the GBK conversions around it, each result held against
// OpenSSL's DES-ECB. Input: one byte giving the key text's length, the key text, then the stored value.
#include "AnsiText.h"
#include "DecipherField.h"
#include "OpenSslDes.h"
#include "Unit_DESCrypt.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace qorvanel::cipher;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t keyLength = data[0] < size - 1 ? data[0] : size - 1;
    const QByteArrayView key(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(keyLength));
    const QByteArrayView value(reinterpret_cast<const char *>(data) + 1 + keyLength,
                               static_cast<qsizetype>(size - 1 - keyLength));

    const QByteArray plain = DecipherHexText(value, key);
    const QByteArray reference = qorvanel::testsupport::openSslDecipherHex(FoldKeyText(key), value);
    if (plain != reference) {
        std::abort();
    }
    // The block operation alone, in both orders, on the input's first eight bytes.
    QByteArray block(8, '\0');
    std::copy_n(data, std::min<std::size_t>(size, 8), block.begin());
    for (const bool encipher : {false, true}) {
        MakeSubkeys(FoldKeyText(key), encipher ? EncipherOrder : DecipherOrder);
        QByteArray output(8, '\0');
        DesDecipherBlock(reinterpret_cast<const std::uint8_t *>(block.constData()),
                         reinterpret_cast<std::uint8_t *>(output.data()));
        if (output != qorvanel::testsupport::openSslDesEcb(FoldKeyText(key), block, encipher)) {
            std::abort();
        }
    }
    // Two digits (or a last single one) give a byte, bytes go by whole 8-byte blocks, and the
    // text is cut at its first zero byte.
    const qsizetype bytes = (value.size() + 1) / 2;
    if (plain.size() > (bytes + 7) / 8 * 8 || plain.contains('\0')) {
        std::abort();
    }
    const QString text = fromAnsi(plain);
    if (const auto back = toAnsi(text)) {
        // What encodes must decode to the same text: the detail view shows what was stored.
        if (fromAnsi(*back) != text) {
            std::abort();
        }
    }
    // A character beyond ASCII is never a hex digit, whichever way it reaches the codec.
    if (decipherField(QString::fromLatin1(value), key) != fromAnsi(reference)) {
        std::abort();
    }
    toAnsi(fromAnsi(value));
    return 0;
}
