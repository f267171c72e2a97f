// The readable text of enciphered catalogue values, each deciphered at most once while the
// catalogue is open, so that a search does not run DES over every row again. Owned by the
// connection; used only on the interface thread, as the DES state it relies on is shared.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace qorvanel::catalogue {

class DecipheredCache
{
public:
    explicit DecipheredCache(QByteArray keyText);

    // The deciphered text of a stored value, as UTF-8. Keyed by the stored value itself, so an
    // edited row simply misses and is deciphered afresh. The bytes stay put until clear().
    const QByteArray &utf8(QByteArrayView stored);
    void clear();

private:
    QByteArray m_key;
    QHash<QByteArray, QByteArray> m_texts;
};

} // namespace qorvanel::catalogue
