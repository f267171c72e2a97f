// The main window's start and close: the catalogue's copy for this run, the listing, the pictures'
// folder, and what waits for the first frame.
#include "Deployment.h"
#include "FileAt.h"
#include "MainWindowFiles.h"
#include "PictureFolder.h"
#include "ReaderWindow.h"
#include "RuntimeFolder.h"
#include "Signals.h"
#include "Unit1.h"
#include "res.h"
#include "ui_Unit1.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStorageInfo>

#include <stdexcept>
#include <utility>

namespace qorvanel::ui {

namespace {

const QString TooManyOpenFiles = QStringLiteral("程序可同时打开的文件数已达上限（ulimit -n），请提高上限后再启动。");

// A start-up step that failed, with the line that tells the user what failed and where.
class StartupFailure : public std::runtime_error
{
public:
    explicit StartupFailure(const QString &detail)
        : std::runtime_error(detail.toStdString())
    {}
};

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

// SQLite's files beside a database: a journal left by a run that died would be played back into
// the fresh copy and damage it.
const QStringList CompanionSuffixes{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                    QStringLiteral("-shm")};

void removeCopy(const QString &path)
{
    for (const QString &suffix : CompanionSuffixes) {
        app::removeEntry(path + suffix);
    }
}

} // namespace

void TForm1::FormCreate()
{
    const QString folder = shown(m_environment.tempFolder);
    try {
        setWindowTitle(windowTitle() + m_ui->Edit_SoftVer->text());
        switch (m_copy.get()) {
        case CopyOutcome::Copied:
            break;
        case CopyOutcome::NoFolder: {
            const QStringList tried = app::runtimeFolderCandidates();
            throw StartupFailure(QStringLiteral("无法使用运行文件夹 %1，备用文件夹 %2 也无法使用。")
                                     .arg(shown(tried.value(0)), shown(tried.value(1))));
        }
        case CopyOutcome::Busy:
            throw StartupFailure(
                QStringLiteral("另一个正在运行的 Qorvanel 占用着运行文件夹 %1 中的中药数据库，且没有响应；"
                               "请关闭它后再启动。")
                    .arg(folder));
        case CopyOutcome::FolderUnusable:
            throw StartupFailure(QStringLiteral("无法使用运行文件夹 %1。").arg(folder));
        case CopyOutcome::NoSpace:
            throw StartupFailure(
                QStringLiteral("运行文件夹 %1 所在的磁盘空间不足，无法写入中药数据库；请腾出空间后再启动。")
                    .arg(folder));
        case CopyOutcome::Unwritable:
            throw StartupFailure(QStringLiteral("无法在运行文件夹 %1 中写入中药数据库。").arg(folder));
        }
        m_connection.setDatabasePath(temporaryDatabasePath());
        preparePictures();
        try {
            Button_RefreshClick();
        } catch (const std::exception &) {
            throw StartupFailure(QStringLiteral("无法打开运行文件夹 %1 中的中药数据库。").arg(folder));
        }
        m_ui->DBGrid1->viewport()->installEventFilter(this);
        m_herbsUnread = true;
    } catch (const StartupFailure &failure) {
        startupFailed(StartupErrorMessage + u'\n' + QString::fromStdString(failure.what()));
    } catch (...) {
        startupFailed(StartupErrorMessage);
    }
}

// No widgets here: it runs on a thread of its own while the window is built.
TForm1::CopyOutcome TForm1::copyCatalogue()
{
    if (m_environment.tempFolder.isEmpty()) {
        return CopyOutcome::NoFolder;
    }
    // The copy is ours only while we hold its lock: a second running copy must not delete or
    // replace the file the first one works on. A lock left by a copy that died is taken over.
    if (!m_lock.tryLock()) {
        return app::RuntimeLock::isHeld(temporaryDatabasePath() + QStringLiteral(".lock"))
                   ? CopyOutcome::Busy
                   : CopyOutcome::FolderUnusable;
    }
    removeCopy(temporaryDatabasePath());
    try {
        app::SaveResourceToFile(QStringLiteral("_"), QStringLiteral("mdb"), temporaryDatabasePath());
    } catch (const std::exception &) {
        const qint64 needed = app::resourceBytes(QStringLiteral("_"), QStringLiteral("mdb")).size();
        return QStorageInfo(m_environment.tempFolder).bytesAvailable() < needed ? CopyOutcome::NoSpace
                                                                                : CopyOutcome::Unwritable;
    }
    return CopyOutcome::Copied;
}

// Also written to the program's error output, for a start from a terminal or the desktop's log.
void TForm1::startupFailed(const QString &text)
{
    checkPictures(); // its message, if any, comes first, as when it ran before the listing
    // Out of descriptors every file and folder fails: the limit is the cause to name, not them.
    const QString said = app::descriptorsExhausted() ? StartupErrorMessage + u'\n' + TooManyOpenFiles : text;
    qWarning().noquote() << said;
    m_environment.message(said);
}

void TForm1::preparePictures()
{
    // Pictures an earlier start put in place are checked after the window's first paint; only a
    // folder still to be unpacked is dealt with before the window shows, progress and all.
    const QStringList choices =
        app::pictureFolderChoices(m_environment.programFolder, m_environment.userDataFolder, m_environment.user);
    if (!choices.isEmpty() && QFileInfo(choices.first() + PictureFolderName).isDir()) {
        m_pictureFolder = choices.first() + PictureFolderName;
        m_picturesUnchecked = true;
        return;
    }
    deployPictures();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!std::exchange(m_framePainted, true)) {
        // Queued, so that it runs once this frame is on the screen.
        QMetaObject::invokeMethod(this, &TForm1::afterFirstFrame, Qt::QueuedConnection);
    }
}

void TForm1::afterFirstFrame()
{
    // The icon is the desktop's to show, in the title bar and the task list, not the first frame's.
    setWindowIcon([] {
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(resourcePng(QStringLiteral(":/ui/icon32.png"))));
        icon.addPixmap(QPixmap::fromImage(resourcePng(QStringLiteral(":/ui/icon48.png"))));
        return icon;
    }());
    checkPictures();
    readPackagedHerbs();
}

void TForm1::readPackagedHerbs()
{
    if (std::exchange(m_herbsUnread, false)) {
        m_packagedHerbs = catalogue::readPrescriptionHerbs(m_connection);
    }
}

void TForm1::checkPictures()
{
    if (std::exchange(m_picturesUnchecked, false)) {
        deployPictures();
    }
}

void TForm1::deployPictures()
{
    m_pictureFolder.clear();
    QStringList pictures;
    try {
        for (const QString &image : catalogue::imageNames(m_connection)) {
            pictures << plateFiles(image);
        }
    } catch (const std::exception &) {
        // A copy that cannot be read fails at the listing; the folder is then only made, not checked.
    }
    // A program folder that cannot hold the pictures would leave them missing for good.
    QStringList tried;
    for (const QString &folder :
         app::pictureFolderChoices(m_environment.programFolder, m_environment.userDataFolder, m_environment.user)) {
        if (app::terminationRequested()) {
            return; // asked to end while starting: no folder made, nothing to tell
        }
        if (QDir().mkpath(folder) && app::DeployFolderArchive(PictureFolderName, folder, pictures)) {
            m_pictureFolder = folder + PictureFolderName;
            return;
        }
        tried << QDir::toNativeSeparators(folder + PictureFolderName);
    }
    if (app::descriptorsExhausted()) {
        startupFailed(StartupErrorMessage + u'\n' + TooManyOpenFiles);
        return;
    }
    m_environment.message(QStringLiteral("无法保存中药图片，已尝试的文件夹：\n") + tried.join(u'\n'));
}

// Safe to run again: the window's close and its destruction both end here.
void TForm1::FormClose()
{
    m_picturesUnchecked = false; // a window closed before its first frame has nothing left to check
    if (m_reader != nullptr) {
        m_reader->close(); // it keeps its state, and must not outlive the catalogue it reads
        m_reader.reset();
    }
    m_model->clear();
    m_connection.close();
    if (m_lock.isLocked()) {
        removeCopy(temporaryDatabasePath());
        m_lock.unlock();
    }
}

} // namespace qorvanel::ui
