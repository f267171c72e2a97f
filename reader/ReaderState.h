// What the reading room keeps between runs: its window, splitters, zoom, last herb and history, in
// one JSON file under the per-user data folder, written whole and renamed into place so that a
// crash or a second copy never leaves half a file.
#pragma once

#include "History.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace qorvanel::reader {

struct ReaderState
{
    static constexpr int DefaultZoom = 0; // steps above or below the default text size
    static constexpr int MinZoom = -4;
    static constexpr int MaxZoom = 10;

    QByteArray geometry;                 // QWidget::saveGeometry()
    QMap<QString, QByteArray> splitters; // QSplitter::saveState() by the splitter's name
    int zoom = DefaultZoom;
    qint64 lastHerb = 0;
    History history;
};

// "<AppLocalDataLocation>/reading-room.json".
[[nodiscard]] QString readerStatePath();

// The state in the file. A missing file gives the default state; one that cannot be read, is not
// JSON or is not this program's state gives the default state and a one-line note saying so.
[[nodiscard]] ReaderState loadReaderState(const QString &path, QString *note);
// Writes the whole file anew and renames it into place. False, with the reason in *error, when it
// cannot.
bool saveReaderState(const ReaderState &state, const QString &path, QString *error);

} // namespace qorvanel::reader
