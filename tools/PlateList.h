// The plates of a built catalogue: each herb's picture number from the catalogue, its name and pinyin,
// and what its plate shows from the "图版:" line of its source.
#pragma once

#include "PlateRenderer.h"

#include <QStringList>

#include <vector>

namespace qorvanel::tools {

// In catalogue order. Throws std::runtime_error when the catalogue cannot be read, a picture number
// is not a unique number, or a herb has no description in the sources; SourceError for a bad source.
std::vector<HerbPlate> readPlates(const QString &catalogue, const QStringList &sources);

} // namespace qorvanel::tools
