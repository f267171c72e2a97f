// Program entry: the application object, the look, the title and the one window.
#include "Application.h"
#include "Signals.h"
#include "Style.h"
#include "Unit1.h"

#include <QFont>

int main(int argc, char *argv[])
{
    // The window's layout is in pixels at 96 DPI; both settings are needed, or fonts and rows grow.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");

    qorvanel::app::Application application(argc, argv);
    qorvanel::app::TerminationSignals termination; // before the window writes its files
    QCoreApplication::setApplicationName(QStringLiteral("Qorvanel"));
    // fontconfig does not know the Windows name of the Song face the layout asks for.
    QFont::insertSubstitutions(QStringLiteral("SimSun"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    qorvanel::app::applyTabletLight(qorvanel::app::showPlainMessage);

    qorvanel::ui::TForm1 form(qorvanel::ui::Environment::system());
    if (termination.caught()) {
        return 0; // asked to end while starting: the window's destruction closes it
    }
    termination.whenCaught([&form] { form.close(); });
    form.show();
    return QApplication::exec();
}
