// The command line, read before the application object exists: --help and --version must work
// without a display, and an unknown option must not open the window.
#pragma once

#include <QString>
#include <QStringList>

namespace qorvanel::app {

struct CommandLine
{
    enum class Action { Run, Help, Version, Unknown };
    Action action = Action::Run;
    QString unknown; // the first argument that is neither ours nor Qt's, for Action::Unknown
};

// Qt's own options (-platform offscreen, -style ...) are left for the application object.
CommandLine parseCommandLine(const QStringList &arguments);

QString usageText();

// Handles --help, --version and unknown options: prints and returns the exit code. Returns -1 when
// the program should run.
int answerCommandLine(int argc, char **argv);

extern const char NoDisplayMessage[];
// For a Wayland session that Qt's Wayland plugin could have reached, had it been installed.
extern const char NoWaylandPluginMessage[];

// On a Wayland session, Wayland first and X11 (XWayland) after, unless the user chose a platform:
// Qt 6.4 would start on X11 wherever it can.
void preferWayland();

// Stands guard while the application object is made: a platform that cannot reach a display ends
// the program with NoDisplayMessage (or NoWaylandPluginMessage) on standard error and exit code 1,
// where Qt would abort. Qt's
// notices from that time are held back and passed on once the guard ends.
class DisplayGuard
{
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

} // namespace qorvanel::app
