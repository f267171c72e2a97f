// Herbs on paper: each herb's page under its name as a heading, with its plate, a new page for each
// herb and the page number at the foot, onto a printer or a PDF writer.
#pragma once

#include "HerbLinks.h"

#include <QList>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace qorvanel::reader {

// Told the work done of the whole (herbs laid out, then pages drawn); answers false to stop.
using PrintProgress = std::function<bool(int done, int total)>;

// False when stopped or when the device cannot be painted on. The herbs are indexes into the library.
bool printHerbs(const HerbLibrary &library, const NameLinker &linker, const QList<int> &herbs,
                const QString &pictureFolder, QPagedPaintDevice &device, const PrintProgress &progress);

} // namespace qorvanel::reader
