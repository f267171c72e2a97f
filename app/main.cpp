// Program entry: the command line, the application object, the look, the title and the one window.
#include "Application.h"
#include "CommandLine.h"
#include "QtTranslation.h"
#include "Signals.h"
#include "SingleInstance.h"
#include "SongFont.h"
#include "Style.h"
#include "Unit1.h"

#include <QFont>

#include <future>
#include <memory>

int main(int argc, char *argv[])
{
    if (const int answered = qorvanel::app::answerCommandLine(argc, argv); answered >= 0) {
        return answered;
    }
    // Some milliseconds, which the application object's construction needs none of.
    const auto fontconfig = std::async(std::launch::async, qorvanel::app::loadFontconfig);
    // The window's layout is in pixels at 96 DPI; both settings are needed, or fonts and rows grow.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    qorvanel::app::preferWayland();
    const auto launch = qorvanel::app::LaunchTokens::fromEnvironment();

    std::unique_ptr<qorvanel::app::Application> application;
    {
        const qorvanel::app::DisplayGuard guard;
        application = std::make_unique<qorvanel::app::Application>(argc, argv);
    }
    qorvanel::app::TerminationSignals termination; // before the window writes its files
    QCoreApplication::setApplicationName(QStringLiteral("Qorvanel"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(qorvanel::app::SingleInstance::ServiceName);
    qorvanel::app::installQtTranslation(*application);

    // Before the window: a second launch must not touch the temporary copy or the pictures.
    qorvanel::app::SingleInstance instance;
    if (const auto outcome = instance.start(launch); outcome == qorvanel::app::SingleInstance::Outcome::HandedOver ||
                                                     outcome == qorvanel::app::SingleInstance::Outcome::Ended) {
        return 0;
    }

    // fontconfig does not know the Windows name of the Song face the layout asks for.
    QFont::insertSubstitutions(QStringLiteral("SimSun"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    // fontconfig's set-up, Qt's list of the fonts and the faces' fallbacks take milliseconds that
    // the look and the window's first steps need not wait for; the window's first text waits for
    // them inside Qt.
    const auto fonts = std::async(std::launch::async, [] {
        qorvanel::app::warnWithoutChineseFont();
        qorvanel::ui::measureFirstTexts();
    });
    qorvanel::app::applyTabletLight(qorvanel::app::showPlainMessage);

    qorvanel::ui::TForm1 form(qorvanel::ui::Environment::system());
    if (qorvanel::app::terminationRequested()) {
        return 0; // asked to end while starting: the window's destruction closes it
    }
    termination.whenCaught([&form] { form.close(); });
    instance.raiseOnActivation(&form);
    form.show();
    return QApplication::exec();
}
