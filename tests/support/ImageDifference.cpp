#include "ImageDifference.h"

#include <QImage>

#include <cstdlib>

namespace qorvanel::testsupport {

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

double meanDifference(const QImage &a, const QImage &b)
{
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            total += colourDistance(a.pixel(x, y), b.pixel(x, y));
        }
    }
    return static_cast<double>(total) / (3.0 * a.width() * a.height());
}

} // namespace qorvanel::testsupport
