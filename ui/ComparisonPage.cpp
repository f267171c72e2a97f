#include "ComparisonPage.h"

#include "Comparison.h"
#include "HerbPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qorvanel::ui {

namespace {

constexpr int ScreenPlateWidth = 220;

// Marked words stand out on screen and on paper, in light and dark palettes: bold, underlined.
const QString StyleSheet = QStringLiteral(
    "table.comparison { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 4px; "
    "vertical-align: top; } th { text-align: left; } .differs { font-weight: bold; text-decoration: underline; "
    "color: #b03020; }");

QString plateSource(const study::StudyHerb &herb)
{
    return herb.image.isEmpty() ? QString() : QStringLiteral("plate:") + herb.image;
}

} // namespace

ComparisonPage::ComparisonPage(PlateLoader plates, QWidget *parent)
    : QWidget(parent)
    , m_plates(std::move(plates))
    , m_groupList(study::confusableGroups())
{
    setObjectName(QStringLiteral("ComparisonPage"));
    setAccessibleName(QStringLiteral("对比"));
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("ComparisonGroups"));
    m_groups->setAccessibleName(QStringLiteral("常见易混药"));
    m_groups->addItem(QStringLiteral("常见易混药…"));
    for (const study::ConfusableGroup &group : std::as_const(m_groupList)) {
        m_groups->addItem(QStringLiteral("%1（%2）").arg(group.title, group.herbs.join(u'、')));
    }
    connect(m_groups, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            emit groupChosen(m_groupList[index - 1]);
        }
    });
    m_add = new QLineEdit(this);
    m_add->setObjectName(QStringLiteral("ComparisonAdd"));
    m_add->setAccessibleName(QStringLiteral("加入对比的药材"));
    m_add->setPlaceholderText(QStringLiteral("加入药材：药名、别名或拼音，按 Enter"));
    connect(m_add, &QLineEdit::returnPressed, this, [this] {
        if (!m_add->text().trimmed().isEmpty()) {
            emit herbRequested(m_add->text().trimmed());
        }
    });
    m_clear = new QPushButton(QStringLiteral("清空"), this);
    m_clear->setObjectName(QStringLiteral("ComparisonClear"));
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_herbs.clear();
        render();
        m_add->setFocus();
    });
    auto *print = new QPushButton(QStringLiteral("打印…"), this);
    print->setObjectName(QStringLiteral("ComparisonPrint"));
    connect(print, &QPushButton::clicked, this, &ComparisonPage::printRequested);
    auto *pdf = new QPushButton(QStringLiteral("存为 PDF…"), this);
    pdf->setObjectName(QStringLiteral("ComparisonPdf"));
    connect(pdf, &QPushButton::clicked, this, &ComparisonPage::pdfRequested);

    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("ComparisonView"));
    m_view->setAccessibleName(QStringLiteral("对比表"));
    m_view->setOpenLinks(false);
    m_view->document()->setDefaultStyleSheet(StyleSheet);

    auto *row = new QHBoxLayout;
    row->addWidget(m_groups, 2);
    row->addWidget(m_add, 2);
    row->addWidget(m_clear);
    row->addWidget(print);
    row->addWidget(pdf);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("对比：二至四味药，不同之处以粗体下划线标出"), this);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addLayout(row);
    layout->addWidget(m_view, 1);
    render();
}

bool ComparisonPage::setHerbs(const QList<study::StudyHerb> &herbs)
{
    if (herbs.isEmpty() || herbs.size() > 4) {
        emit message(QStringLiteral("对比需要二至四味药，请重新选择。"));
        return false;
    }
    m_herbs = herbs;
    render();
    return true;
}

bool ComparisonPage::addHerb(const study::StudyHerb &herb)
{
    for (const study::StudyHerb &shown : std::as_const(m_herbs)) {
        if (shown.number == herb.number) {
            emit message(QStringLiteral("%1已在对比中。").arg(herb.name));
            return false;
        }
    }
    if (m_herbs.size() == 4) {
        emit message(QStringLiteral("最多对比四味药，请先清空。"));
        return false;
    }
    m_herbs << herb;
    m_add->clear();
    render();
    return true;
}

void ComparisonPage::fillDocument(QTextDocument &document, int plateWidth) const
{
    document.setDefaultStyleSheet(StyleSheet);
    for (const study::StudyHerb &herb : m_herbs) {
        if (const QString source = plateSource(herb); !source.isEmpty()) {
            document.addResource(QTextDocument::ImageResource, QUrl(source), m_plates(herb, plateWidth));
        }
    }
    document.setHtml(m_html);
}

void ComparisonPage::render()
{
    if (m_herbs.isEmpty()) {
        m_html = QStringLiteral("<p>选择一组常见易混药，或在上方输入药名加入对比；也可在列表中选中几味药后按 "
                                "Ctrl+E。</p>");
    } else {
        m_html = study::comparisonHtml(m_herbs, plateSource);
        if (m_herbs.size() == 1) {
            m_html += QStringLiteral("<p>再加入一至三味药即可对比。</p>");
        }
    }
    fillDocument(*m_view->document(), ScreenPlateWidth);
}

bool ComparisonPage::printOn(QPagedPaintDevice &device) const
{
    if (m_herbs.size() < 2) {
        return false;
    }
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("SimSun"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // Images are laid out in pixels of 1/96 inch on any device: the plates share the width left of
    // the labels, each within 6 cm square so that the fields stay on the first page.
    const int plateWidth =
        std::min(static_cast<int>(device.widthMM() / 25.4 * 96 * 0.8 / m_herbs.size()), qRound(96 * 6 / 2.54));
    fillDocument(document, plateWidth);
    return reader::printDocument(document, font, device, {});
}

} // namespace qorvanel::ui
