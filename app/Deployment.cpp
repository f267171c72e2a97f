#include "Deployment.h"

#include "res.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QStandardPaths>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace qorvanel::app {

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// A plain file name: nothing that could lead out of the folder or hide a path in it.
bool isPlainFileName(const QString &file)
{
    return !file.isEmpty() && file != QStringLiteral(".") && file != QStringLiteral("..") && !file.contains(u'/') &&
           !file.contains(u'\\') && !file.contains(QChar(0));
}

bool writeEntry(archive *reader, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::NewOnly)) {
        return false;
    }
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        if (!file.seek(offset) ||
            file.write(static_cast<const char *>(block), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            return false;
        }
    }
    return status == ARCHIVE_EOF && file.flush();
}

// Shown only when the unpacking takes longer than about a second.
class Progress
{
public:
    explicit Progress(qint64 total)
        : m_total(total)
    {}

    void update(qint64 done)
    {
        // A dialog needs a widget application; the data tools and some tests have none.
        if (!m_dialog && m_shownAfter.hasExpired() && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            m_dialog = std::make_unique<QProgressDialog>(QStringLiteral("正在解压中药图片……"), QString(), 0, 1000);
            m_dialog->setWindowTitle(QCoreApplication::applicationName());
            m_dialog->setMinimumDuration(0);
        }
        if (m_dialog) {
            m_dialog->setValue(static_cast<int>(m_total > 0 ? done * 1000 / m_total : 0));
        }
    }

private:
    qint64 m_total;
    QDeadlineTimer m_shownAfter{1000};
    std::unique_ptr<QProgressDialog> m_dialog;
};

bool unpackInto(QByteArrayView bytes, const QString &name, const QString &staging)
{
    const Reader reader(archive_read_new(), &archive_read_free);
    if (!reader || archive_read_support_format_7zip(reader.get()) != ARCHIVE_OK ||
        archive_read_open_memory(reader.get(), bytes.data(), static_cast<size_t>(bytes.size())) != ARCHIVE_OK) {
        return false;
    }
    Progress progress(bytes.size());
    const QString prefix = name + u'/';
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const QString path = QString::fromUtf8(utf8 != nullptr ? utf8 : archive_entry_pathname(entry));
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR && (path == name || path == prefix)) {
            continue;
        }
        if (type != AE_IFREG || archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
            !path.startsWith(prefix) || !isPlainFileName(path.mid(prefix.size()))) {
            return false;
        }
        if (!writeEntry(reader.get(), staging + u'/' + path.mid(prefix.size()))) {
            return false;
        }
        progress.update(archive_filter_bytes(reader.get(), -1));
    }
    return status == ARCHIVE_EOF;
}

} // namespace

QString TempFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/';
}

bool unpackFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder)
{
    // The staging folder is hidden and named after the target, so a leftover from an unpacking
    // that was cut short is found and removed by the next one.
    const QString staging = targetFolder + u'.' + name + QStringLiteral(".partial");
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        return false;
    }
    if (!unpackInto(archive, name, staging) || !QDir().rename(staging, targetFolder + name)) {
        QDir(staging).removeRecursively();
        return false;
    }
    return true;
}

void DeployFolderArchive(const QString &name, const QString &targetFolder)
{
    QCoreApplication::processEvents();
    try {
        unpackFolderArchive(resourceBytes(name, QStringLiteral("exe")), name, targetFolder);
    } catch (...) {
        // Deployment reports nothing; the missing folder is the only trace, and the next start retries.
    }
}

} // namespace qorvanel::app
