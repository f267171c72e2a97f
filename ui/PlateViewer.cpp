/*
 * Shows one plate in a zoomable view next to a panel of read-only texts. PlateViewer fills the
 * texts and hands the pixmap to PlateView, which keeps a single pixmap item in its own scene and
 * does the scaling. The view is in one of two states, held in m_fitted: fitted, where a resize
 * computes the scale anew, or zoomed by the user, where the scale stays. fit() and zoomTo() set
 * that state first and then call apply(), which reads it. A new plate goes back to the fitted
 * state.
 */
#include "PlateViewer.h"

#include "SongFont.h"

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qorvanel::ui {

namespace {

constexpr qreal ZoomStep = 1.25; // per key press or wheel notch
// The limits bind zoomTo() alone. A fitted scale may lie outside them, and the next step is then
// pulled to the nearer limit: from 0.05, one step in gives 0.0625, which becomes 0.1.
constexpr qreal MinimumZoom = 0.1;
constexpr qreal MaximumZoom = 16.0;
constexpr int WheelNotch = 120; // QWheelEvent's eighths of a degree per notch
constexpr int PanelWidth = 260;

} // namespace

// The plate itself: fitted to the view until the user zooms, then dragged about when larger.
class PlateView : public QGraphicsView
{
public:
    explicit PlateView(QWidget *parent)
        : QGraphicsView(parent)
        , m_plate(new QGraphicsPixmapItem)
    {
        m_scene.addItem(m_plate); // the scene owns it
        m_plate->setTransformationMode(Qt::SmoothTransformation);
        setScene(&m_scene);
        setRenderHint(QPainter::SmoothPixmapTransform);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(QColor(0xd4, 0xd0, 0xc8));
        // Also turns on the mouse tracking that zooming about the pointer relies on.
        setTransformationAnchor(AnchorUnderMouse);
        setResizeAnchor(AnchorViewCenter);
    }

    void setPlate(const QPixmap &plate)
    {
        m_plate->setPixmap(plate);
        // A scene rectangle left unset grows with its items but does not shrink, so a small plate
        // after a large one would keep the old scrolling area.
        m_scene.setSceneRect(m_plate->boundingRect());
        fit();
    }

    [[nodiscard]] qreal zoom() const { return transform().m11(); }
    [[nodiscard]] bool isFitted() const { return m_fitted; }

    void fit()
    {
        m_fitted = true;
        apply(fittedZoom(), AnchorViewCenter);
    }

    void zoomTo(qreal zoom, ViewportAnchor anchor)
    {
        m_fitted = false;
        apply(std::clamp(zoom, MinimumZoom, MaximumZoom), anchor);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGraphicsView::resizeEvent(event);
        if (m_fitted) {
            fit();
        } else {
            // The scale stays, but the new size may hide or uncover part of the plate, and so
            // decide whether there is anything to drag.
            updateDragMode();
        }
    }

    void wheelEvent(QWheelEvent *event) override
    {
        // Fine-grained wheels and touchpads send fractions of a notch.
        if (const int delta = event->angleDelta().y(); delta != 0) {
            // The power makes partial notches add up: 120 gives a factor of 1.25, 60 about 1.118,
            // so two halves equal one notch; -120 gives 0.8.
            zoomTo(zoom() * std::pow(ZoomStep, qreal(delta) / WheelNotch), AnchorUnderMouse);
        }
        // The base class is not called, so the wheel zooms and does not scroll; accepting the
        // event keeps it from the parent widget.
        event->accept();
    }

private:
    [[nodiscard]] qreal fittedZoom() const
    {
        const QSizeF plate = m_plate->boundingRect().size();
        // Without a plate the division below would be by zero.
        if (plate.isEmpty()) {
            return 1.0;
        }
        const QSizeF room = maximumViewportSize(); // the view without scroll bars
        // The smaller ratio lets both sides fit: a plate of 1200 by 1000 in a room of 600 by 400
        // gives min(0.5, 0.4) = 0.4. A small plate is enlarged the same way.
        return std::min(room.width() / plate.width(), room.height() / plate.height());
    }

    void apply(qreal zoom, ViewportAnchor anchor)
    {
        // A fitted plate needs no scroll bars, and a rounding error must not bring them in.
        const Qt::ScrollBarPolicy bars = m_fitted ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        setHorizontalScrollBarPolicy(bars);
        setVerticalScrollBarPolicy(bars);
        // The anchor changes for this one scaling, as the keys zoom about the middle and the wheel
        // about the pointer; afterwards the view's standing anchor returns.
        const ViewportAnchor usual = transformationAnchor();
        setTransformationAnchor(anchor);
        setTransform(QTransform::fromScale(zoom, zoom));
        setTransformationAnchor(usual);
        updateDragMode();
    }

    void updateDragMode()
    {
        // Reads the scroll ranges, so it has to run after the transform or the size has changed.
        // The scene starts at the origin, so a maximum above zero means that the plate is larger
        // than the view on that axis.
        const bool larger = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
        setDragMode(larger ? ScrollHandDrag : NoDrag);
    }

    QGraphicsScene m_scene;
    QGraphicsPixmapItem *m_plate;
    bool m_fitted = true;
};

PlateViewer::PlateViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_view(new PlateView(this))
    , m_name(new QLineEdit(this))
    , m_pinyin(new QLineEdit(this))
    , m_latinName(new QLineEdit(this))
    , m_appearance(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("PlateViewer"));
    setFont(songFont(15));

    m_view->setObjectName(QStringLiteral("Plate"));
    m_view->setAccessibleName(QStringLiteral("中药图片"));

    auto *panel = new QWidget(this);
    panel->setFixedWidth(PanelWidth);
    auto *fields = new QVBoxLayout(panel);
    fields->setContentsMargins(0, 0, 0, 0);
    const auto addField = [&](QWidget *field, const char *objectName, const QString &caption) {
        auto *label = new QLabel(caption + u'：', panel);
        label->setBuddy(field);
        field->setObjectName(QString::fromLatin1(objectName));
        field->setFont(font()); // the style's own font for inputs is smaller than the labels
        field->setAccessibleName(caption);
        fields->addWidget(label);
        fields->addWidget(field);
    };
    for (QLineEdit *line : {m_name, m_pinyin, m_latinName}) {
        line->setReadOnly(true);
    }
    m_appearance->setReadOnly(true);
    m_appearance->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_appearance->setTabChangesFocus(true);
    addField(m_name, "Name", QStringLiteral("中药名"));
    addField(m_pinyin, "Pinyin", QStringLiteral("拼音"));
    addField(m_latinName, "LatinName", QStringLiteral("拉丁语"));
    addField(m_appearance, "Appearance", QStringLiteral("性状"));
    auto *hint = new QLabel(QStringLiteral("滚轮或 Ctrl+加号、Ctrl+减号缩放，Ctrl+0 适合窗口，Ctrl+1 原始大小；"
                                           "图片大于窗口时可拖动。Esc 关闭。"),
                            panel);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    fields->addWidget(hint);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(panel);

    const auto addShortcut = [this](const QList<QKeySequence> &keys, auto &&act) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, act);
        // An action added to the window answers to its keys whichever child has the focus.
        addAction(action);
    };
    // Ctrl+= as well: on most keyboards "+" needs Shift.
    addShortcut({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                [this] { m_view->zoomTo(m_view->zoom() * ZoomStep, QGraphicsView::AnchorViewCenter); });
    addShortcut({QKeySequence::ZoomOut},
                [this] { m_view->zoomTo(m_view->zoom() / ZoomStep, QGraphicsView::AnchorViewCenter); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { m_view->fit(); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_1)}, [this] { m_view->zoomTo(1.0, QGraphicsView::AnchorViewCenter); });
    addShortcut({QKeySequence(Qt::Key_Escape)}, [this] { close(); });
}

PlateViewer::~PlateViewer() = default;

void PlateViewer::showHerb(const QPixmap &plate, const catalogue::HerbSummary &herb)
{
    setWindowTitle(herb.name);
    for (auto [line, text] :
         {std::pair{m_name, herb.name}, std::pair{m_pinyin, herb.pinyin}, std::pair{m_latinName, herb.latinName}}) {
        line->setText(text);
        line->setCursorPosition(0); // a long Latin name shows its beginning
    }
    m_appearance->setPlainText(herb.appearance);
    // A window already open stays where the user put it; a hidden one is placed anew over the main
    // window.
    if (!isVisible()) {
        placeBesideParent();
    }
    // Fits to the view's present size. The view is then in the fitted state, so a resize that
    // comes with showing the window fits the plate again.
    m_view->setPlate(plate);
    show();
    raise();
    activateWindow();
    m_view->setFocus();
}

qreal PlateViewer::zoom() const
{
    return m_view->zoom();
}

bool PlateViewer::isFitted() const
{
    return m_view->isFitted();
}

void PlateViewer::placeBesideParent()
{
    // There has to be a parent, since its screen and frame decide the place.
    const QWidget *main = parentWidget();
    const QRect room = main->screen()->availableGeometry();
    if (!m_sized) {
        // A screen 800 pixels wide gives min(860, 720) = 720.
        resize(std::min(860, room.width() * 9 / 10), std::min(680, room.height() * 9 / 10));
        m_sized = true;
    }
    // Centred on the main window, and wholly on its screen.
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(main->frameGeometry().center());
    // right() is the last column inside, hence the + 1: on a screen from 0 to 1919 a frame 860
    // wide may start at 1060 at most. The inner max keeps the upper bound from falling below the
    // lower, which std::clamp requires, and puts a frame wider than the screen at its left edge.
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    move(frame.topLeft());
}

} // namespace qorvanel::ui
