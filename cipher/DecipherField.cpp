#include "DecipherField.h"

#include "AnsiText.h"
#include "Unit_DESCrypt.h"

#include <algorithm>

namespace qorvanel::cipher {

QString decipherField(const QString &stored, QByteArrayView keyText)
{
    // Hex digits are ASCII, which the code page leaves as it is, so a stored value (ASCII only) needs
    // no converter; anything else still goes through it, and what does not convert could not be
    // deciphered anyway.
    if (std::all_of(stored.cbegin(), stored.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        return fromAnsi(DecipherHexText(stored.toLatin1(), keyText));
    }
    const auto ansi = toAnsi(stored);
    return ansi ? fromAnsi(DecipherHexText(*ansi, keyText)) : QString();
}

} // namespace qorvanel::cipher
