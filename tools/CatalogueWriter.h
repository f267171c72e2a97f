// Writes the packaged catalogue database from the source records: the table db with 编号 1..N in
// source order, 图像 = 编号 + 1, and the three memo columns enciphered. Enciphering lives only
// here, in the build's tools; the program itself only deciphers.
#pragma once

#include "HerbSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace qorvanel::tools {

// GBK bytes, zero-padded to whole 8-byte blocks, DES-ECB under the folded key, upper-case hex.
// Throws std::runtime_error when the text has no GBK form.
QByteArray encipherHexText(const QString &text, QByteArrayView keyText);

// Replaces the file at path only once the whole database has been written. Throws on failure.
void writeCatalogue(const std::vector<HerbRecord> &records, const QString &path, QByteArrayView keyText);

} // namespace qorvanel::tools
