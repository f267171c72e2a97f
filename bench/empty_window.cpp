// The reference for start-up and memory: an empty Qt window of the main window's size, started
// with the same display settings.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qorvanel"));
    window.setFixedSize(619, 627);
    window.show();
    return QApplication::exec();
}
