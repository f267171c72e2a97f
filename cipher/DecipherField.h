// One enciphered catalogue value as display text: GBK bytes in, DES, GBK bytes out. The detail view
// and the search both read 功能 through here, so they can never disagree about its text.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace qorvanel::cipher {

// Empty when the value cannot be deciphered (null, empty, not hexadecimal text).
QString decipherField(const QString &stored, QByteArrayView keyText);

} // namespace qorvanel::cipher
