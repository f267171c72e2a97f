// The reference for start-up and memory: an empty Qt window of the main window's size, started
// with the same display settings. With --song it also shows one line of Chinese in the Song face,
// as the main window's labels ask for it: the floor of any window that shows Chinese text, which
// starts fontconfig, reads the font list and lays out glyphs that the empty window never needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    const bool song = argc > 1 && std::strcmp(argv[1], "--song") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qorvanel"));
    window.setFixedSize(619, 627);
    if (song) {
        QFont::insertSubstitutions(QStringLiteral("SimSun"),
                                   {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
        QFont font(QStringLiteral("SimSun"));
        font.setPixelSize(13);
        window.setFont(font);
        (new QLabel(QStringLiteral("中药图鉴：人参、黄芪、甘草、当归"), &window))->move(8, 8);
    }
    window.show();
    return QApplication::exec();
}
