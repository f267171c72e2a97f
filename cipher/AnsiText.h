// Conversions between display text and the ANSI bytes of the catalogue's code page 936 (GBK),
// shared by the detail view and the data tools so that both sides agree byte for byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace qorvanel::cipher {

// Nothing when a character has no GBK form: a silent '?' would corrupt the catalogue.
std::optional<QByteArray> toAnsi(QStringView text);

QString fromAnsi(QByteArrayView bytes);

} // namespace qorvanel::cipher
