#include "CommandLine.h"

#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qorvanel::app {

const char NoDisplayMessage[] =
    "qorvanel：无法连接到图形显示，程序需要在图形桌面中运行（请检查 DISPLAY 或 WAYLAND_DISPLAY）。\n";

const char NoWaylandPluginMessage[] =
    "qorvanel：无法连接到图形显示：这是 Wayland 桌面，但缺少 Qt 的 Wayland 平台插件，请安装 qt6-wayland 软件包。\n";

void preferWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    }
}

namespace {

// The options QGuiApplication and QApplication take out of argv themselves.
const QStringList QtOptionsWithValue = {QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
                                        QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
                                        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                        QStringLiteral("-qwindowtitle"),    QStringLiteral("-style"),
                                        QStringLiteral("-stylesheet"),      QStringLiteral("-session"),
                                        QStringLiteral("-display"),         QStringLiteral("-geometry"),
                                        QStringLiteral("-title"),           QStringLiteral("-name"),
                                        QStringLiteral("-qmljsdebugger")};
const QStringList QtFlags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-nograb"),
                             QStringLiteral("-dograb"), QStringLiteral("-sync")};

bool isQtOptionWithValue(const QString &argument)
{
    // Qt accepts its options with one or two dashes, and "-style=fusion" as well.
    const QString option = argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
    return QtOptionsWithValue.contains(option);
}

bool isQtOptionInOne(const QString &argument)
{
    const QString option = argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
    const qsizetype equals = option.indexOf(u'=');
    return QtFlags.contains(option) || (equals > 0 && QtOptionsWithValue.contains(option.left(equals)));
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            return {CommandLine::Action::Help, {}};
        }
        if (argument == QStringLiteral("--version") || argument == QStringLiteral("-v")) {
            return {CommandLine::Action::Version, {}};
        }
        if (isQtOptionWithValue(argument) && i + 1 < arguments.size()) {
            ++i;
        } else if (!isQtOptionInOne(argument) && result.action == CommandLine::Action::Run) {
            // The program takes no file or other argument: anything else is a mistake worth naming.
            result = {CommandLine::Action::Unknown, argument};
        }
    }
    return result;
}

QString usageText()
{
    return QStringLiteral("用法：qorvanel [选项]\n"
                          "Qorvanel 中药图鉴：浏览、搜索 574 种中药的图片和说明。\n"
                          "\n"
                          "选项：\n"
                          "  -h, --help       显示本帮助并退出\n"
                          "  -v, --version    显示版本并退出\n"
                          "\n"
                          "窗口中的快捷键：\n"
                          "  Ctrl+B           打开中药图鉴：按章节和性味归经浏览，输入即搜索全部字段，\n"
                          "                   后退/前进（Alt+左/右），缩放（Ctrl+加/减/0），打印和存为 PDF；\n"
                          "                   学习：收藏（Ctrl+D）、我的清单、对比（Ctrl+E）、识药自测（Ctrl+T）\n"
                          "  Ctrl+K           打开配伍检查（十八反、十九畏、妊娠禁忌、毒性）\n"
                          "  Shift+F10、菜单键  表格的右键菜单：在图鉴中查看、加入配伍检查\n"
                          "  Ctrl+F           转到搜索框；拼音可带或不带声调，也可用首字母（rs 即人参）\n"
                          "\n"
                          "也接受 Qt 的通用选项，例如 -platform offscreen。\n");
}

int answerCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine command = parseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
        print(stdout, usageText());
        return EXIT_SUCCESS;
    case CommandLine::Action::Version:
        print(stdout, QStringLiteral("Qorvanel ") + QString::fromLatin1(VersionText) + u'\n');
        return EXIT_SUCCESS;
    case CommandLine::Action::Unknown:
        print(stderr, QStringLiteral("qorvanel：无法识别的参数“%1”\n\n").arg(command.unknown) + usageText());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return -1;
}

namespace {

struct Notice
{
    QtMsgType type;
    QString text;
};

QList<Notice> &heldNotices()
{
    static QList<Notice> notices;
    return notices;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Whether no plugin folder Qt searches holds the Wayland platform.
bool waylandPluginMissing()
{
    QStringList folders{qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")};
    for (const QString &path : QCoreApplication::libraryPaths()) {
        folders << path + QStringLiteral("/platforms");
    }
    return std::none_of(folders.cbegin(), folders.cend(), [](const QString &folder) {
        return !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/libqwayland-generic.so"));
    });
}

void holdNotice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt's fatal notice while the application object is made: no platform could be started.
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandPluginMissing();
        std::fputs(wayland ? NoWaylandPluginMessage : NoDisplayMessage, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    Q_UNUSED(context);
    heldNotices().append({type, text});
}

} // namespace

DisplayGuard::DisplayGuard()
{
    previousHandler() = qInstallMessageHandler(holdNotice);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(previousHandler());
    const QList<Notice> notices = std::exchange(heldNotices(), {});
    for (const Notice &notice : notices) {
        const QMessageLogContext context;
        qt_message_output(notice.type, context, notice.text);
    }
}

} // namespace qorvanel::app
