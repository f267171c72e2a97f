// The reference for start-up and memory: an empty Qt window of the main window's size, started
// with the same display settings. With --song it also shows one line of Chinese in the Song face,
// as the main window's labels ask for it: the floor of any window that shows Chinese text, which
// starts fontconfig, reads the font list and lays out glyphs that the empty window never needs.
// With --texts it shows every text of the main window's first screen instead, each in the face,
// weight and size the main window gives it: measured before the window shows, as widgets measure
// their texts for their sizes, and drawn at the first paint. That is the floor of the first screen
// itself, without its widgets, style sheet, catalogue and banner.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStaticText>
#include <QWidget>

#include <cstring>
#include <memory>
#include <vector>

namespace {

QFont songFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The first five rows of the packaged catalogue, in the grid's first six columns.
const char *const Rows[][6] = {
    {"麻黄", "解表药·发散风寒药", "má huáng", "龙沙、卑相、狗骨", "麻黄科植物草麻黄、中麻黄或木贼麻黄的干燥草质茎。",
     "辛、微苦，温。"},
    {"桂枝", "解表药·发散风寒药", "guì zhī", "柳桂、嫩桂枝、桂枝尖", "樟科植物肉桂的干燥嫩枝。", "辛、甘，温。"},
    {"紫苏叶", "解表药·发散风寒药", "zǐ sū yè", "苏叶、紫苏、赤苏", "唇形科植物紫苏的干燥叶（或带嫩枝）。", "辛，温。"},
    {"紫苏梗", "解表药·发散风寒药", "zǐ sū gěng", "苏梗、紫苏茎", "唇形科植物紫苏的干燥茎。", "辛，温。"},
    {"生姜", "解表药·发散风寒药", "shēng jiāng", "姜、鲜姜、姜根", "姜科植物姜的新鲜根茎。", "辛，微温。"},
};

class FirstScreenTexts : public QWidget
{
public:
    FirstScreenTexts()
    {
        const QFont labels = songFont(13);
        for (const char *text :
             {"信息管理", "关于我们", "请输入搜索关键词", "搜索", "刷新", "复制", "中药分类", "拼音", "别名", "药部",
              "性味", "所有数据均收集互联网，仅供参考。", "Mendrava", "软件升级", "退出"}) {
            add(QString::fromUtf8(text), labels);
        }
        add(QStringLiteral("中药名"), songFont(13, true)); // the current column's header
        add(QStringLiteral("共574条信息"), QApplication::font());
        const QFont cells = songFont(16);
        add(QStringLiteral("▶"), cells);
        const QFontMetrics metrics(cells);
        for (const auto &row : Rows) {
            for (const char *cell : row) {
                add(metrics.elidedText(QString::fromUtf8(cell), Qt::ElideRight, 94), cells);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        int y = 4;
        for (const Text &text : m_texts) {
            painter.setFont(text.font);
            painter.drawStaticText(4 + (y / 600) * 200, y % 600, text.text);
            y += 18;
        }
    }

private:
    struct Text
    {
        QStaticText text;
        QFont font;
    };

    void add(const QString &string, const QFont &font)
    {
        QStaticText text(string);
        text.prepare(QTransform(), font);
        m_texts.push_back({text, font});
    }

    std::vector<Text> m_texts;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    const bool song = argc > 1 && std::strcmp(argv[1], "--song") == 0;
    const bool texts = argc > 1 && std::strcmp(argv[1], "--texts") == 0;
    QApplication application(argc, argv);
    if (song || texts) {
        QFont::insertSubstitutions(QStringLiteral("SimSun"),
                                   {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    }
    std::unique_ptr<QWidget> window = texts ? std::make_unique<FirstScreenTexts>() : std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Qorvanel"));
    window->setFixedSize(619, 627);
    if (song) {
        window->setFont(songFont(13));
        (new QLabel(QStringLiteral("中药图鉴：人参、黄芪、甘草、当归"), window.get()))->move(8, 8);
    }
    window->show();
    return QApplication::exec();
}
