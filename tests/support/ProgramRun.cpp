#include "ProgramRun.h"

#include <QDir>
#include <QFile>

namespace qorvanel::testsupport {

ProgramRun::ProgramRun(const QString &built)
    : runtime(m_root.filePath(QStringLiteral("runtime")))
    , home(m_root.filePath(QStringLiteral("home")))
    , programFolder(m_root.filePath(QStringLiteral("program")))
    , executable(programFolder + QStringLiteral("/qorvanel"))
{
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(home);
    QDir().mkpath(programFolder);
    QFile::copy(built, executable);
}

bool ProgramRun::start(QProcess &program, const QString &shellPrefix, const QStringList &launcher) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(environment);
    if (shellPrefix.isEmpty() && launcher.isEmpty()) {
        program.start(executable, {});
    } else {
        const QStringList shell{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                (shellPrefix.isEmpty() ? QStringLiteral("true") : shellPrefix) +
                                    QStringLiteral(" && exec \"$0\""),
                                executable};
        const QStringList command = launcher + shell;
        program.start(command.first(), command.mid(1));
    }
    return program.waitForStarted();
}

QStringList ProgramRun::filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace qorvanel::testsupport
