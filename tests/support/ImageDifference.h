// Comparing drawn pictures in the plate and picture-box tests.
#pragma once

#include <QRgb>

class QImage;

namespace qorvanel::testsupport {

// How far apart two colours are: the sum of their channels' differences.
int colourDistance(QRgb a, QRgb b);

// The mean difference per channel between two images of one size.
double meanDifference(const QImage &a, const QImage &b);

} // namespace qorvanel::testsupport
