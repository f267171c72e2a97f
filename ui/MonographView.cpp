#include "MonographView.h"

#include "Monograph.h"
#include "ReaderLook.h"

#include <QEvent>
#include <QScrollBar>

namespace qorvanel::ui {

namespace {
constexpr int PlateWidth = 268; // logical pixels at zoom 0: half again the main window's box
}

MonographView::MonographView(const reader::HerbLibrary &library, const reader::NameLinker &linker,
                             QString pictureFolder, QWidget *parent)
    : QTextBrowser(parent)
    , m_library(library)
    , m_linker(linker)
    , m_pictureFolder(std::move(pictureFolder))
{
    setObjectName(QStringLiteral("ReaderPage"));
    setAccessibleName(QStringLiteral("中药页面"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (const qint64 number = reader::herbOfUrl(url)) {
            emit herbLinkClicked(number);
        } else if (url.scheme() == QStringLiteral("plate")) {
            emit plateClicked();
        } else if (url.toString() == reader::PrescriptionAction) {
            emit prescriptionClicked();
        }
    });
    setZoom(0);
}

void MonographView::showHerb(int herb)
{
    m_herb = herb;
    m_plateSize = reader::plateSize(m_pictureFolder, m_library.herbs()[herb].image);
    render();
    verticalScrollBar()->setValue(0);
}

void MonographView::setZoom(int zoom)
{
    m_zoom = zoom;
    const QFont font = readerFont(zoom);
    document()->setDefaultFont(font);
    setFont(font);
    render();
}

int MonographView::plateWidth() const
{
    // A tall plate is kept to most of the page's height, so that its text begins on screen.
    const int wanted = qRound(PlateWidth * desktopTextScale() * (1.0 + 0.125 * m_zoom));
    const QSize box(std::max(64, std::min(wanted, viewport()->width() - 24)),
                    std::max(64, std::min(wanted * 3 / 2, viewport()->height() * 2 / 3)));
    return reader::fittedPlateWidth(m_plateSize, box);
}

void MonographView::render()
{
    if (m_herb < 0) {
        return;
    }
    const int scroll = verticalScrollBar()->value();
    m_renderedWidth = plateWidth();
    // Links in the colour of the window's palette, light or dark.
    document()->setDefaultStyleSheet(
        QStringLiteral("a { color: %1; }").arg(window()->palette().color(QPalette::Link).name()));
    setHtml(reader::monographHtml(m_library, m_linker, m_herb, {m_renderedWidth, true}));
    verticalScrollBar()->setValue(scroll);
}

void MonographView::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        render();
    }
}

void MonographView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    if (plateWidth() != m_renderedWidth) {
        render(); // the plate is fitted to the page
    }
}

QVariant MonographView::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && name.scheme() == QStringLiteral("plate")) {
        return reader::plateImage(m_pictureFolder, name.path());
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace qorvanel::ui
