/*
 * Stores the reading room's state as one JSON object and restores it. Loading passes through gates
 * in order (presence, size, JSON, format and version) and only then reads the fields, each with
 * its own fallback. Saving writes the same keys, so the two functions must change together. Byte
 * arrays travel as Base64 because a JSON string holds text.
 */
#include "ReaderState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace qorvanel::reader {

namespace {

const QString Format = QStringLiteral("qorvanel-reading-room");
constexpr int Version = 1;
constexpr qint64 SizeLimit = 4 * 1024 * 1024; // far above any real state; a larger file is not ours

QByteArray bytesOf(const QJsonValue &value)
{
    // A missing or non-string value reads as an empty string here and so gives an empty array.
    return QByteArray::fromBase64(value.toString().toLatin1());
}

} // namespace

QString readerStatePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/reading-room.json");
}

ReaderState loadReaderState(const QString &path, QString *note)
{
    QFile file(path);
    // A missing file is an ordinary first run: defaults come back and *note stays untouched.
    if (!file.exists()) {
        return {};
    }
    const auto damaged = [&](const QString &why) {
        if (note != nullptr) {
            *note = QStringLiteral("qorvanel: %1 %2; a fresh one replaces it").arg(QDir::toNativeSeparators(path), why);
        }
        return ReaderState{};
    };
    // isFile() turns away a folder, which exists() lets through. The size is tested before
    // readAll(), so an oversized file is not pulled into memory.
    if (!QFileInfo(path).isFile() || file.size() > SizeLimit || !file.open(QIODevice::ReadOnly)) {
        return damaged(QStringLiteral("cannot be read"));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return damaged(QStringLiteral("is damaged"));
    }
    const QJsonObject object = document.object();
    // A missing version reads as 0 and is refused like any other mismatch.
    if (object.value(QStringLiteral("format")).toString() != Format ||
        object.value(QStringLiteral("version")).toInt() != Version) {
        return damaged(QStringLiteral("is not the reading room's state"));
    }
    ReaderState state;
    state.geometry = bytesOf(object.value(QStringLiteral("geometry")));
    const QJsonObject splitters = object.value(QStringLiteral("splitters")).toObject();
    for (auto it = splitters.begin(); it != splitters.end(); ++it) {
        state.splitters.insert(it.key(), bytesOf(it.value()));
    }
    // A stored 25 becomes 10 and a stored -9 becomes -4; a missing or non-numeric zoom gives the
    // default.
    state.zoom = std::clamp(object.value(QStringLiteral("zoom")).toInt(ReaderState::DefaultZoom), ReaderState::MinZoom,
                            ReaderState::MaxZoom);
    state.lastHerb = std::max<qint64>(0, object.value(QStringLiteral("lastHerb")).toInteger());
    state.history = History::fromJson(object.value(QStringLiteral("history")).toObject());
    return state;
}

bool saveReaderState(const ReaderState &state, const QString &path, QString *error)
{
    QJsonObject splitters;
    for (auto it = state.splitters.begin(); it != state.splitters.end(); ++it) {
        splitters.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    }
    const QJsonObject object{{QStringLiteral("format"), Format},
                             {QStringLiteral("version"), Version},
                             {QStringLiteral("geometry"), QString::fromLatin1(state.geometry.toBase64())},
                             {QStringLiteral("splitters"), splitters},
                             {QStringLiteral("zoom"), state.zoom},
                             {QStringLiteral("lastHerb"), state.lastHerb},
                             {QStringLiteral("history"), state.history.toJson()}};
    // QSaveFile does not create folders, so the parent has to exist before the open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A folder cannot be replaced by the file. A link there is the user's own (a managed dotfile):
    // QSaveFile replaces its target whole.
    if (QFileInfo(path).isDir()) {
        if (error != nullptr) {
            *error = QStringLiteral("%1 is a folder").arg(path);
        }
        return false;
    }
    // The order matters: commit() runs only after a successful open and write. On an early return
    // the uncommitted temporary file is discarded and the earlier state stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 ||
        !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace qorvanel::reader
