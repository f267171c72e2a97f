// Herbs on paper: each herb's page under its name as a heading, with its plate, a new page for each
// herb and the page number at the foot, onto a printer or a PDF writer.
#pragma once

#include "HerbLinks.h"

#include <QList>
#include <QString>

#include <functional>

class QFont;
class QPagedPaintDevice;
class QTextDocument;

namespace qorvanel::reader {

// Told the work done of the whole (herbs laid out, then pages drawn); answers false to stop.
using PrintProgress = std::function<bool(int done, int total)>;

// False when stopped or when the device cannot be painted on. The herbs are indexes into the library.
bool printHerbs(const HerbLibrary &library, const NameLinker &linker, const QList<int> &herbs,
                const QString &pictureFolder, QPagedPaintDevice &device, const PrintProgress &progress);

// A laid-out document page by page, "第 n 页，共 m 页" in the font at each foot; told each page drawn,
// answering false to stop. False when stopped or when the device cannot be painted on.
bool printDocument(QTextDocument &document, const QFont &font, QPagedPaintDevice &device,
                   const std::function<bool(int page, int pages)> &pageDrawn);

} // namespace qorvanel::reader
