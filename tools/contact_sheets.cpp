// qorvanel_contact_sheets <catalogue.sqlite> <outdir> <source.txt>...: every plate of each source file
// beside its herb's name and 性状, as <outdir>/<source>-<page>.png, so that plates can be checked herb
// by herb against the text they draw.
#include "HerbSource.h"
#include "PlateList.h"
#include "PlateRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

using namespace qorvanel::tools;

constexpr int SheetWidth = 1800;
constexpr int Columns = 3;
constexpr int CellWidth = SheetWidth / Columns;
constexpr int Gap = 12;
constexpr int SheetHeight = 2400;

struct Entry
{
    QImage plate;
    QString name;
    QString appearance;
};

QFont textFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QRectF textBox(const Entry &entry)
{
    return QRectF(0, 0, CellWidth - entry.plate.width() - 3 * Gap, 10000);
}

int cellHeight(const Entry &entry)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    p.setFont(textFont(14));
    const QRectF box = textBox(entry);
    const QRectF used = p.boundingRect(box.adjusted(0, 26, 0, 0), Qt::TextWordWrap, entry.appearance);
    return std::max(entry.plate.height(), static_cast<int>(used.bottom())) + 2 * Gap;
}

void drawEntry(QPainter &p, const QPoint &at, const Entry &entry, int height)
{
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(at, QSize(CellWidth - 1, height - 1)));
    p.drawImage(at + QPoint(Gap, Gap), entry.plate);
    const QRectF box = textBox(entry).translated(at.x() + entry.plate.width() + 2 * Gap, at.y() + Gap);
    p.setPen(Qt::black);
    p.setFont(textFont(20, true));
    p.drawText(box.topLeft() + QPointF(0, 20), entry.name);
    p.setFont(textFont(14));
    p.drawText(box.adjusted(0, 26, 0, 0), Qt::TextWordWrap, entry.appearance);
}

void writeSheets(const QString &outdir, const QString &chapter, const std::vector<Entry> &entries)
{
    int page = 1;
    std::size_t next = 0;
    while (next < entries.size()) {
        QImage sheet(SheetWidth, SheetHeight, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        int y = 0;
        while (next < entries.size()) {
            int rowHeight = 0;
            const std::size_t rowEnd = std::min(entries.size(), next + Columns);
            for (std::size_t i = next; i < rowEnd; ++i) {
                rowHeight = std::max(rowHeight, cellHeight(entries[i]));
            }
            if (y > 0 && y + rowHeight > SheetHeight) {
                break;
            }
            for (std::size_t i = next; i < rowEnd; ++i) {
                drawEntry(p, QPoint(static_cast<int>(i - next) * CellWidth, y), entries[i], rowHeight);
            }
            y += rowHeight;
            next = rowEnd;
        }
        p.end();
        const QString path = QDir(outdir).filePath(QStringLiteral("%1-%2.png").arg(chapter).arg(page++));
        if (!sheet.copy(0, 0, SheetWidth, std::min(SheetHeight, std::max(y, 1))).save(path, "PNG")) {
            throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
        }
        std::printf("%s\n", qPrintable(path));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fputs("usage: qorvanel_contact_sheets <catalogue.sqlite> <outdir> <source.txt>...\n", stderr);
        return 2;
    }
    try {
        QHash<QString, HerbPlate> plates;
        for (const HerbPlate &plate : readPlates(arguments[0], arguments.mid(2))) {
            plates.insert(plate.name, plate);
        }
        if (!QDir().mkpath(arguments[1])) {
            throw std::runtime_error(QStringLiteral("cannot create %1").arg(arguments[1]).toStdString());
        }
        for (const QString &source : arguments.mid(2)) {
            std::vector<Entry> entries;
            for (const HerbRecord &record : readHerbSources({source})) {
                const HerbPlate plate = plates.value(record.field(Name));
                entries.push_back({renderPlate(plate), record.field(Name), record.field(Appearance)});
            }
            writeSheets(arguments[1], QFileInfo(source).completeBaseName(), entries);
        }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "qorvanel_contact_sheets: %s\n", error.what());
        return 1;
    }
}
