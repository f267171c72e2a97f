#include "DecipherField.h"

#include "AnsiText.h"
#include "Unit_DESCrypt.h"

namespace qorvanel::cipher {

QString decipherField(const QString &stored, QByteArrayView keyText)
{
    // Hex digits are ASCII, so a well-formed value passes the code page unchanged; anything that
    // does not convert could not be deciphered anyway.
    const auto ansi = toAnsi(stored);
    return ansi ? fromAnsi(DecipherHexText(*ansi, keyText)) : QString();
}

} // namespace qorvanel::cipher
