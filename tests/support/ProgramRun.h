// The built program run as the desktop starts it, in folders of the test's own: a private runtime
// folder, a home and a program folder holding a copy of the executable (the one file runs
// anywhere, and a copy keeps the pictures out of the build folder).
#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace qorvanel::testsupport {

class ProgramRun
{
    QTemporaryDir m_root; // first: the folders below are made inside it

public:
    explicit ProgramRun(const QString &executable);

    // Starts the program on the offscreen platform. A shell prefix, if given, runs first in the
    // same shell, which then runs the program as "$0" (a resource limit, a mount); a launcher, if
    // given, runs that shell (a new namespace). The program keeps the process id either way.
    [[nodiscard]] bool start(QProcess &program, const QString &shellPrefix = {},
                             const QStringList &launcher = {}) const;

    [[nodiscard]] QString path(const QString &relative) const { return m_root.filePath(relative); }
    // Everything in a folder, hidden entries included, sorted.
    [[nodiscard]] static QStringList filesIn(const QString &folder);

    QString runtime;
    QString home;
    QString programFolder;
    QString executable;
};

} // namespace qorvanel::testsupport
