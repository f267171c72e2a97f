// A click on the shown picture opens the herb's whole plate in a window of its own.
#include "PlateViewer.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::WindowFixture;

class TestPlateViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void emptyBoxOpensNothing();
    void missingPictureOpensNothing();
    void herbGoneIsReported();
    void showsWholePlateAndTexts();
    void showsHerbOfPictureNotOfCurrentRow();
    void fitZoomAndBack();
    void wheelZoomsAndDragPans();
    void refitsWhenResized();
    void textsCanBeCopied();
    void escapeClosesAndSizeIsKept();

private:
    void clickPicture() const;
    [[nodiscard]] ui::PlateViewer *viewer() const { return m_fixture->window().findChild<ui::PlateViewer *>(); }
    [[nodiscard]] ui::PlateViewer *openFor(int row);
    [[nodiscard]] QGraphicsView *plate() const { return viewer()->findChild<QGraphicsView *>(QStringLiteral("Plate")); }
    [[nodiscard]] qreal fittedZoom() const;
    void press(const QKeySequence &keys) const;
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestPlateViewer::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
}

void TestPlateViewer::clickPicture() const
{
    QLabel *box = m_fixture->control<QLabel>("Image2");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

ui::PlateViewer *TestPlateViewer::openFor(int row)
{
    m_fixture->clickRow(row);
    clickPicture();
    ui::PlateViewer *shown = viewer();
    if (shown != nullptr && QTest::qWaitForWindowExposed(shown)) {
        shown->activateWindow();
        if (QTest::qWaitForWindowActive(shown)) {
            return shown;
        }
    }
    return nullptr;
}

qreal TestPlateViewer::fittedZoom() const
{
    const QSizeF room = plate()->maximumViewportSize();
    const QSizeF size = plate()->sceneRect().size();
    return std::min(room.width() / size.width(), room.height() / size.height());
}

void TestPlateViewer::press(const QKeySequence &keys) const
{
    QTest::keySequence(QApplication::focusWidget(), keys);
}

void TestPlateViewer::emptyBoxOpensNothing()
{
    clickPicture();
    QVERIFY(viewer() == nullptr || !viewer()->isVisible());
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestPlateViewer::missingPictureOpensNothing()
{
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 编号 = 3")).toString();
    m_fixture->clickRow(0);
    // A folder at its name: nothing to show, and not the program's to replace.
    const QString path = m_fixture->window().pictureFolder() + QStringLiteral("/pic%1.jpg").arg(image);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    m_fixture->clickRow(2); // the box is emptied, with its message
    QCOMPARE(m_fixture->messages.size(), 1);
    clickPicture();
    QVERIFY(viewer() == nullptr || !viewer()->isVisible());
    QCOMPARE(m_fixture->messages.size(), 1);
}

void TestPlateViewer::herbGoneIsReported()
{
    m_fixture->clickRow(2);
    testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("DELETE FROM db WHERE 编号 = 3"));
    clickPicture();
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("找不到编号为3的中药")});
    QVERIFY(viewer() == nullptr || !viewer()->isVisible());
}

void TestPlateViewer::showsWholePlateAndTexts()
{
    // A tall plate: the picture box shows only its middle.
    const QList<QVariantList> herb = testsupport::rowsOnTemporaryCopy(
        *m_fixture, QStringLiteral("SELECT 编号, 图像, 中药名, 拼音, 拉丁语, 性状 FROM db WHERE 中药名 = '浙贝母'"));
    QCOMPARE(herb.size(), 1);
    const QImage file(m_fixture->window().pictureFolder() + QStringLiteral("/pic%1.jpg").arg(herb[0][1].toString()));
    QVERIFY(file.height() > m_fixture->control<QLabel>("Image2")->height());

    ui::PlateViewer *shown = openFor(herb[0][0].toInt() - 1);
    QVERIFY(shown);
    QVERIFY(shown->isWindow());
    QVERIFY(!shown->isModal());
    QCOMPARE(shown->windowTitle(), QStringLiteral("浙贝母"));
    QCOMPARE(plate()->sceneRect().size(), QSizeF(file.size()));
    QCOMPARE(shown->screen(), m_fixture->window().screen());
    QVERIFY(shown->screen()->availableGeometry().contains(shown->frameGeometry()));

    const QStringList texts{shown->findChild<QLineEdit *>(QStringLiteral("Name"))->text(),
                            shown->findChild<QLineEdit *>(QStringLiteral("Pinyin"))->text(),
                            shown->findChild<QLineEdit *>(QStringLiteral("LatinName"))->text(),
                            shown->findChild<QPlainTextEdit *>(QStringLiteral("Appearance"))->toPlainText()};
    QCOMPARE(texts,
             (QStringList{herb[0][2].toString(), herb[0][3].toString(), herb[0][4].toString(), herb[0][5].toString()}));
    QVERIFY(!texts[2].isEmpty() && !texts[3].isEmpty());
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestPlateViewer::showsHerbOfPictureNotOfCurrentRow()
{
    m_fixture->clickRow(3);
    QTest::keyClick(m_fixture->grid(), Qt::Key_Down);
    QTest::keyClick(m_fixture->grid(), Qt::Key_Down);
    clickPicture();
    QVERIFY(viewer());
    QCOMPARE(viewer()->windowTitle(), m_fixture->grid()->model()->index(3, 2).data().toString());
}

void TestPlateViewer::fitZoomAndBack()
{
    QVERIFY(openFor(4));
    ui::PlateViewer *shown = viewer();
    QVERIFY(shown->isFitted());
    const qreal fit = shown->zoom();
    QCOMPARE(fit, fittedZoom());
    // Fitted: the whole plate is in view, touching two sides.
    QCOMPARE(plate()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(plate()->verticalScrollBar()->maximum(), 0);

    press(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QVERIFY(!shown->isFitted());
    QCOMPARE(shown->zoom(), fit * 1.25);
    press(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    QCOMPARE(shown->zoom(), fit * 1.25 * 1.25);
    press(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QCOMPARE(shown->zoom(), fit * 1.25);
    press(QKeySequence(Qt::CTRL | Qt::Key_1));
    QCOMPARE(shown->zoom(), 1.0);
    press(QKeySequence(Qt::CTRL | Qt::Key_0));
    QVERIFY(shown->isFitted());
    QCOMPARE(shown->zoom(), fit);
}

void TestPlateViewer::wheelZoomsAndDragPans()
{
    QVERIFY(openFor(4));
    ui::PlateViewer *shown = viewer();
    QWidget *view = plate()->viewport();
    const qreal fit = shown->zoom();
    QVERIFY(plate()->dragMode() == QGraphicsView::NoDrag); // nothing to drag while it all fits

    const QPointF at(view->rect().center());
    for (int notch = 0; notch < 4; ++notch) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
    }
    QVERIFY(!shown->isFitted());
    QVERIFY(qAbs(shown->zoom() - fit * std::pow(1.25, 4)) < 1e-9);
    QVERIFY(plate()->dragMode() == QGraphicsView::ScrollHandDrag);

    QScrollBar *across = plate()->horizontalScrollBar();
    QScrollBar *down = plate()->verticalScrollBar();
    QVERIFY(across->maximum() > 0 && down->maximum() > 0);
    const QPoint before(across->value(), down->value());
    const QPoint start = view->rect().center();
    const QPoint end = start + QPoint(-60, -80);
    QMouseEvent pressed(QEvent::MouseButtonPress, start, view->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QMouseEvent moved(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent released(QEvent::MouseButtonRelease, end, view->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(view, &pressed);
    QCoreApplication::sendEvent(view, &moved);
    QCoreApplication::sendEvent(view, &released);
    QCOMPARE(QPoint(across->value(), down->value()), before + QPoint(60, 80));

    // Turning the wheel back never goes below the smallest zoom.
    for (int notch = 0; notch < 40; ++notch) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
    }
    QVERIFY(shown->zoom() > 0.09);
}

void TestPlateViewer::refitsWhenResized()
{
    QVERIFY(openFor(4));
    ui::PlateViewer *shown = viewer();
    const qreal before = shown->zoom();
    shown->resize(shown->size() / 2);
    QTRY_VERIFY(shown->zoom() < before);
    QCOMPARE(shown->zoom(), fittedZoom());

    press(QKeySequence(Qt::CTRL | Qt::Key_1)); // a zoom the user chose stays through a resize
    shown->resize(shown->size() * 2);
    QTest::qWait(50);
    QCOMPARE(shown->zoom(), 1.0);
}

void TestPlateViewer::textsCanBeCopied()
{
    QVERIFY(openFor(0));
    QApplication::clipboard()->clear();
    auto *latinName = viewer()->findChild<QLineEdit *>(QStringLiteral("LatinName"));
    QVERIFY(latinName->isReadOnly());
    latinName->setFocus();
    QTest::keySequence(latinName, QKeySequence::SelectAll);
    QTest::keySequence(latinName, QKeySequence::Copy);
    QVERIFY(!latinName->text().isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), latinName->text());

    auto *appearance = viewer()->findChild<QPlainTextEdit *>(QStringLiteral("Appearance"));
    QVERIFY(appearance->isReadOnly());
    QVERIFY(appearance->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

void TestPlateViewer::escapeClosesAndSizeIsKept()
{
    QVERIFY(openFor(1));
    ui::PlateViewer *shown = viewer();
    shown->resize(520, 430);
    QTRY_COMPARE(shown->size(), QSize(520, 430));
    press(QKeySequence(Qt::Key_Escape));
    QVERIFY(!shown->isVisible());
    QVERIFY(m_fixture->window().isVisible());

    QCOMPARE(openFor(6), shown); // the same window again, for another herb, at the user's size
    QCOMPARE(shown->size(), QSize(520, 430));
    QCOMPARE(shown->windowTitle(), m_fixture->grid()->model()->index(6, 2).data().toString());
    QVERIFY(shown->isFitted());
}

QTEST_MAIN(TestPlateViewer)
#include "tst_plateviewer.moc"
