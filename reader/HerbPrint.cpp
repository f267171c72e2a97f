/*
 * Lays herbs out as one HTML document and paints it page by page onto a paged device. printHerbs
 * joins the pages from monographHtml, registers their plates as resources and hands the document
 * to printDocument, which paginates it and adds the footers. Progress runs over both stages, and a
 * false answer in either ends the job with false.
 */
#include "HerbPrint.h"

#include "Monograph.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace qorvanel::reader {

bool printHerbs(const HerbLibrary &library, const NameLinker &linker, const QList<int> &herbs,
                const QString &pictureFolder, QPagedPaintDevice &device, const PrintProgress &progress)
{
    QTextDocument document;
    // Set before the content, so that fonts and lengths are laid out at the device's resolution.
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("SimSun"));
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 18pt; } a { color: black; text-decoration: none; }"));

    // Image sizes are read in pixels of 1/96 inch whatever the device: a plate at most 9 cm wide and
    // 11 cm tall, so that even a tall one leaves its page room for the text.
    const QSize plateBox(qRound(96 * 9 / 2.54), qRound(96 * 11 / 2.54));
    // Half the total is for herbs laid out, half for pages drawn, whose number is not known until
    // the layout is done.
    const int total = int(herbs.size()) * 2;
    QString html;
    for (int i = 0; i < herbs.size(); ++i) {
        const Herb &herb = library.herbs()[herbs[i]];
        const QImage plate = plateImage(pictureFolder, herb.image);
        if (!plate.isNull()) {
            // The resource's URL has to equal the one monographHtml writes into the img tag, hence
            // plateUrl in both.
            document.addResource(QTextDocument::ImageResource, plateUrl(herb.image), plate);
        }
        // The first herb gets no break, which would leave an empty page before it.
        html +=
            QStringLiteral("<div%1>").arg(i == 0 ? QString() : QStringLiteral(" style=\"page-break-before: always\""));
        html += monographHtml(library, linker, herbs[i], {fittedPlateWidth(plate.size(), plateBox), false});
        html += QStringLiteral("</div>");
        if (progress && !progress(i + 1, total)) {
            return false;
        }
    }
    document.setHtml(html);
    // Scales pages to the second half: with 10 herbs and 25 pages, page 5 reports 10 + 5 * 10 / 25
    // = 12 of 20.
    return printDocument(document, font, device, [&](int page, int pages) {
        return !progress || progress(int(herbs.size()) + page * int(herbs.size()) / pages, total);
    });
}

bool printDocument(QTextDocument &document, const QFont &font, QPagedPaintDevice &device,
                   const std::function<bool(int page, int pages)> &pageDrawn)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
    // Two lines of the font, measured on the device, are kept out of the body so that text never
    // runs into the page number.
    const qreal footer = QFontMetricsF(font, &device).height() * 2;
    const QSizeF body(area.width(), area.height() - footer);
    document.setPageSize(body);
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) {
            return false;
        }
        painter.save();
        // Moves the page's slice of the document to the top of the sheet; with a body 1000 high,
        // page index 2 draws 2000 to 3000. The restore puts the footer back in sheet coordinates.
        painter.translate(0, -page * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        painter.setFont(font);
        painter.drawText(QRectF(0, body.height(), area.width(), footer), Qt::AlignCenter,
                         QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
        if (pageDrawn && !pageDrawn(page + 1, pages)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace qorvanel::reader
