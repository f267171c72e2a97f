/*
 * Answers from a hash of stored bytes to plain UTF-8, deciphering and adding an entry on a miss.
 */
#include "DecipheredCache.h"

#include "DecipherField.h"

namespace qorvanel::catalogue {

DecipheredCache::DecipheredCache(QByteArray keyText)
    : m_key(std::move(keyText))
{}

const QByteArray &DecipheredCache::utf8(QByteArrayView stored)
{
    // Looked up without copying the value: most calls are hits.
    const QByteArray probe = QByteArray::fromRawData(stored.data(), stored.size());
    const auto found = m_texts.constFind(probe);
    if (found != m_texts.cend()) {
        return *found;
    }
    const QString text = cipher::decipherField(QString::fromUtf8(stored), m_key);
    // The key is a deep copy because probe only borrows the caller's bytes. A later insert may
    // rehash and move the returned QByteArray object.
    return *m_texts.insert(QByteArray(stored.data(), stored.size()), text.toUtf8());
}

void DecipheredCache::clear()
{
    m_texts.clear();
}

} // namespace qorvanel::catalogue
