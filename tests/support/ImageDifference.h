// Comparing drawn pictures in the plate and picture-box tests.
#pragma once

class QImage;

namespace qorvanel::testsupport {

// The mean difference per channel between two images of one size.
double meanDifference(const QImage &a, const QImage &b);

} // namespace qorvanel::testsupport
