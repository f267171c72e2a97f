// The pictures the packaged archive holds, as the catalogue names them.
#pragma once

#include <QStringList>

namespace qorvanel::testsupport {

// Each plate and the same plate drawn at twice the size.
inline QStringList packagedPictures()
{
    QStringList names;
    for (int n = 2; n <= 575; ++n) {
        names << QStringLiteral("pic%1.jpg").arg(n) << QStringLiteral("pic%1@2x.jpg").arg(n);
    }
    return names;
}

} // namespace qorvanel::testsupport
