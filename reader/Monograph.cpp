/*
 * Builds a herb's page as HTML, for the screen or for paper, and as plain text, and finds and
 * sizes its plate. The page refers to herbs and plates by private URL schemes; whoever shows it
 * supplies the image for plateUrl and reads a clicked herb link back with herbOfUrl. Names in the
 * field texts become links through NameLinker, and the incompatible herbs follow as rows of their
 * own.
 */
#include "Monograph.h"

#include <QImageReader>

namespace qorvanel::reader {

const QString PrescriptionAction = QStringLiteral("action:prescription");

QUrl herbUrl(qint64 number)
{
    return QUrl(QStringLiteral("herb:") + QString::number(number));
}

QUrl plateUrl(const QString &image)
{
    return QUrl(QStringLiteral("plate:") + image);
}

qint64 herbOfUrl(const QUrl &url)
{
    // Gives 0, which is no herb, for the plate and action links and for a path that is not a
    // number.
    return url.scheme() == QStringLiteral("herb") ? url.path().toLongLong() : 0;
}

namespace {

QString escaped(QStringView text)
{
    // Escaping comes before the line breaks are put in; the other way round the br tags would show
    // as text.
    return text.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

QString linked(const HerbLibrary &library, const NameLinker &linker, const QString &text, int self)
{
    QString html;
    qsizetype at = 0;
    // Needs the links in order and not overlapping. Slices are cut from the raw text and escaped
    // one by one, since escaping changes offsets: a link at 4 of length 2 gives 0 to 4 plain, 4 to
    // 6 linked, and the rest from 6.
    for (const NameLink &link : linker.links(text, self)) {
        html += escaped(QStringView(text).mid(at, link.start - at));
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(herbUrl(library.herbs()[link.herb].number).toString(),
                         escaped(QStringView(text).mid(link.start, link.length)));
        at = link.start + link.length;
    }
    return html + escaped(QStringView(text).mid(at));
}

} // namespace

QString monographHtml(const HerbLibrary &library, const NameLinker &linker, int index, const PageOptions &options)
{
    const Herb &herb = library.herbs()[index];
    QString html = QStringLiteral("<h1>%1</h1>").arg(escaped(herb.name()));
    const QString plate = QStringLiteral("<img src=\"%1\" width=\"%2\" alt=\"%3\">")
                              .arg(plateUrl(herb.image).toString())
                              .arg(options.plateWidth)
                              .arg(escaped(herb.name()));
    html += options.interactive
                ? QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(plateUrl(herb.image).toString(), plate)
                : QStringLiteral("<p>%1</p>").arg(plate);
    html += QStringLiteral("<table cellpadding=\"3\">");
    // The table starts at the pinyin because the name is already the heading.
    for (int f = int(Field::Pinyin); f < FieldCount; ++f) {
        const QString &text = herb.fields[f];
        // Both values go into a single arg call, so a percent sign and digit in a herb's text are
        // not taken for a placeholder.
        html +=
            QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                .arg(fieldLabel(Field(f)), text.isEmpty() ? QStringLiteral("—") : linked(library, linker, text, index));
    }
    const QList<Partner> partners = incompatiblePartners(library, index);
    // Two passes put the 十八反 row before the 十九畏 row, each keeping the order of the rules; a kind
    // without partners gets no row.
    for (const bool antagonism : {true, false}) {
        QStringList names;
        for (const Partner &partner : partners) {
            if (partner.antagonism == antagonism) {
                const Herb &other = library.herbs()[partner.herb];
                names << QStringLiteral("<a href=\"%1\">%2</a>（%3）")
                             .arg(herbUrl(other.number).toString(), escaped(other.name()), escaped(partner.wording));
            }
        }
        if (!names.isEmpty()) {
            html += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                        .arg(antagonism ? QStringLiteral("十八反") : QStringLiteral("十九畏"), names.join(u'、'));
        }
    }
    html += QStringLiteral("</table>");
    if (options.interactive) {
        html += QStringLiteral("<p><a href=\"%1\">加入配伍检查</a></p>").arg(PrescriptionAction);
    }
    return html;
}

QString monographText(const Herb &herb)
{
    QStringList lines;
    for (int f = 0; f < FieldCount; ++f) {
        lines << fieldLabel(Field(f)) + u'：' + herb.fields[f];
    }
    return lines.join(u'\n');
}

QImage plateImage(const QString &pictureFolder, const QString &image)
{
    if (pictureFolder.isEmpty()) {
        return {};
    }
    // The @2x picture is preferred; one that is absent or cannot be decoded falls through to the
    // plain one. The folder is joined as it is, so it must end in its own separator.
    for (const QString &suffix : {QStringLiteral("@2x.jpg"), QStringLiteral(".jpg")}) {
        QImageReader reader(pictureFolder + QStringLiteral("pic") + image + suffix);
        if (const QImage plate = reader.read(); !plate.isNull()) {
            return plate;
        }
    }
    return {};
}

} // namespace qorvanel::reader

namespace qorvanel::reader {

QSize plateSize(const QString &pictureFolder, const QString &image)
{
    if (pictureFolder.isEmpty()) {
        return {};
    }
    // Asks only for the picture's size, without decoding it into an image. The suffixes must keep
    // plateImage's order, or the size could belong to the other picture.
    for (const QString &suffix : {QStringLiteral("@2x.jpg"), QStringLiteral(".jpg")}) {
        if (const QSize size = QImageReader(pictureFolder + QStringLiteral("pic") + image + suffix).size();
            size.isValid()) {
            return size;
        }
    }
    return {};
}

int fittedPlateWidth(QSize plate, QSize box)
{
    if (plate.isEmpty()) {
        return box.width();
    }
    // Only the width is set in the page, so the height limit is turned into a width: in a box of
    // 340 by 416, a plate of 800 by 1600 gets 800 * 416 / 1600 = 208, while one of 1600 by 800 is
    // held to 340. A very narrow plate could round down to 0, hence the 1.
    return std::max(1, std::min(box.width(), plate.width() * box.height() / plate.height()));
}

} // namespace qorvanel::reader
