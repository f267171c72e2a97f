// The reading room's state file on any bytes: loading never fails, what it gives is sound (a
// history whose current place is one of its places, a zoom in range), and once written afresh the
// file loads again without a note.
#include "ReaderState.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qorvanel::reader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reading-room.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QString note;
    ReaderState state = loadReaderState(path, &note);
    const History &history = state.history;
    const bool current = history.places().isEmpty()
                             ? history.currentIndex() == -1
                             : history.currentIndex() >= 0 && history.currentIndex() < history.places().size();
    if (!current || history.places().size() > History::Limit || history.recentHerbs().size() > History::RecentLimit ||
        state.zoom < ReaderState::MinZoom || state.zoom > ReaderState::MaxZoom || note.contains(u'\n')) {
        std::fprintf(stderr, "an unsound state from the file\n");
        std::abort();
    }
    state.history.back();
    state.history.visit(Place{7, {}});
    QString error;
    if (!saveReaderState(state, path, &error)) {
        std::fprintf(stderr, "cannot write the state: %s\n", error.toUtf8().constData());
        std::abort();
    }
    note.clear();
    const ReaderState again = loadReaderState(path, &note);
    if (!note.isEmpty() || again.history.places() != state.history.places() || again.zoom != state.zoom) {
        std::fprintf(stderr, "the state written does not load back: %s\n", note.toUtf8().constData());
        std::abort();
    }
    return 0;
}
