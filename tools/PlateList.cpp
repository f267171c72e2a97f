/*
 * Joins two inputs by herb name: the descriptions from the sources are loaded into a hash, then
 * the catalogue's rows are read in order and each takes its description from there. The rows
 * decide the result, so a description without a row is ignored, while a row without a description
 * ends the run.
 */
#include "PlateList.h"

#include "HerbSource.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace qorvanel::tools {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The text must be fetched before its byte count, so that the count is for the UTF-8 form. A NULL
// column becomes a null string.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text != nullptr ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

// The catalogue gives each herb its picture number; the source gives what its plate shows.
} // namespace

std::vector<HerbPlate> readPlates(const QString &path, const QStringList &sources)
{
    QHash<QString, PlateDescription> descriptions;
    for (const HerbRecord &record : readHerbSources(sources)) {
        // A record without a plate is an error only if the catalogue lists that herb. For a
        // repeated name the later record wins.
        if (record.plate) {
            descriptions.insert(record.field(Name), *record.plate);
        }
    }
    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because a failed open usually still returns a handle
    // that carries the message and must be closed. It is null only when memory ran out.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(handle, &sqlite3_close);
    const auto error = [&db](const QString &what) {
        fail(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : "out of memory")));
    };
    if (opened != SQLITE_OK) {
        error(QStringLiteral("cannot open %1").arg(path));
    }
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT 图像, 中药名, 拼音 FROM db ORDER BY 编号", -1, &prepared, nullptr) !=
        SQLITE_OK) {
        error(QStringLiteral("cannot read the herbs of %1").arg(path));
    }
    // Declared after db so that it is finalized first; sqlite3_close refuses while a statement is
    // open.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> select(prepared, &sqlite3_finalize);

    std::vector<HerbPlate> plates;
    QSet<int> numbers;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        HerbPlate plate;
        plate.name = columnText(select.get(), 1);
        plate.pinyin = columnText(select.get(), 2);
        const QString image = columnText(select.get(), 0);
        bool isNumber = false;
        plate.imageNumber = image.toInt(&isNumber);
        const auto description = descriptions.constFind(plate.name);
        if (description == descriptions.constEnd()) {
            fail(QStringLiteral("%1: herb %2 has no \"图版:\" line in the source").arg(path, plate.name));
        }
        plate.description = *description;
        // The number names the file, so it must be one and must be unique.
        if (!isNumber || plate.imageNumber < 0) {
            fail(QStringLiteral("%1: herb %2 has the picture number \"%3\"").arg(path, plate.name, image));
        }
        // Compared as numbers, so "7" and "07" clash.
        if (numbers.contains(plate.imageNumber)) {
            fail(QStringLiteral("%1: picture number %2 is given to more than one herb")
                     .arg(path)
                     .arg(plate.imageNumber));
        }
        numbers.insert(plate.imageNumber);
        plates.push_back(plate);
    }
    // The loop also ends on a read error, which would otherwise pass as a shorter catalogue.
    if (step != SQLITE_DONE) {
        error(QStringLiteral("cannot read the herbs of %1").arg(path));
    }
    return plates;
}

} // namespace qorvanel::tools
