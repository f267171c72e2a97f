// The reader of the catalogue's source text on any bytes: a record or a SourceError naming the
// place, never a crash or another failure.
#include "HerbSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace qorvanel;

namespace {
QTemporaryDir *folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("herbs.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();
    try {
        tools::readHerbSources({path});
    } catch (const tools::SourceError &) {
    }
    return 0;
}
