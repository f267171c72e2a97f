// The main window's click on a herb: its description, its plate decoded beside it, restored when
// damaged, and the plate enlarged.
#include "Deployment.h"
#include "HerbDescription.h"
#include "HerbSummary.h"
#include "MainWindowFiles.h"
#include "PictureFile.h"
#include "PlateViewer.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <memory>
#include <stdexcept>

namespace qorvanel::ui {

struct Picture
{
    QImage image;
    QString error;
};

namespace {

const QString EmptyPictureName = QStringLiteral("中药图片");

// A picture of the unpacked folder, decoded only once it is known to be a regular file of the
// user's (a pipe at its name would block the reader for good); error says what failed.
Picture readPicture(const QString &path)
{
    const app::PictureFile file = app::openPicture(path);
    if (file.kind != app::PictureKind::Regular) {
        return {{}, app::pictureKindText(file.kind)};
    }
    QByteArray bytes = app::readPicture(file);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader is chosen by the extension, as the picture box always did.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    Picture picture{reader.read(), {}};
    if (picture.image.isNull()) {
        picture.error = reader.errorString();
    }
    return picture;
}

} // namespace

void TForm1::DBGrid1CellClick()
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    RecordFields fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = m_model->fieldText(row, static_cast<int>(i) + 1);
    }
    // A screen with more than one device pixel per pixel gets the large plate; without it, the plain one.
    const int scale = m_ui->Image2->devicePixelRatio() > 1 ? LargePlateScale : 1;
    // Decoding a plate takes about as long as laying out the description: the two run side by
    // side. Not while the start's check is still to come, which must see the files first.
    std::future<Picture> decoding;
    if (!m_pictureFolder.isEmpty() && !m_picturesUnchecked) {
        decoding = startDecoding(fields[0], scale);
    }
    // Even without its picture the clicked herb's own description is shown, so that the text
    // and Copy never speak of the previous herb.
    m_ui->RichEdit1->setPlainText(describeHerb(fields));
    if (m_pictureFolder.isEmpty()) {
        clearPicture(); // the user was told once at start that no folder could hold them
        return;
    }
    if (m_picturesUnchecked) {
        // The start's check of every picture is still to come: this herb's own are checked, and
        // restored when missing or damaged, before they are shown.
        app::DeployFolderArchive(PictureFolderName, m_pictureFolder.chopped(PictureFolderName.size()),
                                 plateFiles(fields[0]));
    }
    QPixmap plate;
    if (scale == LargePlateScale) {
        plate = decodedPlate(fields[0], LargePlateScale, nullptr, &decoding);
    }
    QString failure;
    if (plate.isNull()) {
        plate = decodedPlate(fields[0], 1, &failure, &decoding);
        if (plate.isNull()) {
            // Damaged, or something else at its name: written afresh from the program's own archive.
            const QString target = m_pictureFolder.chopped(PictureFolderName.size());
            const QStringList files = plateFiles(fields[0]);
            const bool restored = app::RestoreFolderFiles(PictureFolderName, target, files);
            for (const QString &file : files) {
                m_plates.remove(file);
            }
            if (restored && !(plate = decodedPlate(fields[0], 1)).isNull()) {
                failure += QStringLiteral("\n这张图片已重新写出。");
            }
        }
        if (plate.isNull()) {
            clearPicture();
            throw std::runtime_error(failure.toStdString());
        }
    }
    m_ui->Image2->setPixmap(plate);
    m_ui->Image2->setAccessibleName(fields[1] + QStringLiteral("的图片"));
    m_ui->Image2->setCursor(Qt::PointingHandCursor);
    m_ui->Image2->setFocusPolicy(Qt::StrongFocus); // a shown plate can be opened from the keyboard
    m_shownHerb = m_model->fieldText(row, catalogue::Number).toLongLong();
    m_shownImage = fields[0];
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
}

std::future<Picture> TForm1::startDecoding(const QString &image, int scale)
{
    const QString fileName = plateFileName(image, scale);
    if (m_plates.contains(fileName)) {
        return {};
    }
    auto task = std::make_shared<std::packaged_task<Picture()>>(
        [path = QString(m_pictureFolder + u'/' + fileName)] { return readPicture(path); });
    std::future<Picture> picture = task->get_future();
    m_decoder.start([task] { (*task)(); });
    return picture;
}

QPixmap TForm1::decodedPlate(const QString &image, int scale, QString *error, std::future<Picture> *started)
{
    const QString fileName = plateFileName(image, scale);
    if (const QPixmap *kept = m_plates.object(fileName)) {
        return *kept;
    }
    const QString path = m_pictureFolder + u'/' + fileName;
    // Taken only by the decode of the file it was started for: the first one asked for.
    const bool mine = started != nullptr && started->valid();
    Picture picture = mine ? started->get() : readPicture(path);
    if (picture.image.isNull()) {
        if (error != nullptr) {
            *error = QStringLiteral("无法加载图片 %1：%2").arg(QDir::toNativeSeparators(path), picture.error);
        }
        return {};
    }
    picture.image.setDevicePixelRatio(scale); // the large plate at the plate's own logical size
    auto *plate = new QPixmap(QPixmap::fromImage(std::move(picture.image)));
    const QPixmap shown = *plate;
    m_plates.insert(fileName, plate, static_cast<qsizetype>(plate->width()) * plate->height() * plate->depth() / 8);
    return shown;
}

void TForm1::clearPicture()
{
    m_ui->Image2->clear();
    m_ui->Image2->setAccessibleName(EmptyPictureName);
    m_ui->Image2->unsetCursor();
    if (m_ui->Image2->hasFocus()) {
        m_ui->DBGrid1->setFocus(Qt::OtherFocusReason); // an empty box offers nothing to the keyboard
    }
    m_ui->Image2->setFocusPolicy(Qt::NoFocus);
    m_shownHerb.reset();
    m_shownImage.clear();
}

void TForm1::Image2Click()
{
    if (!m_shownHerb) {
        return; // an empty box has nothing to enlarge
    }
    const catalogue::HerbSummary herb = catalogue::herbSummary(m_connection, *m_shownHerb);
    if (m_plateViewer == nullptr) {
        m_plateViewer = new PlateViewer(this);
    }
    // The viewer enlarges the plate about threefold: the large one stays sharp there on any screen.
    QPixmap plate = m_ui->Image2->pixmap();
    if (plate.devicePixelRatio() < LargePlateScale) {
        if (const QPixmap large = decodedPlate(m_shownImage, LargePlateScale); !large.isNull()) {
            plate = large;
        }
    }
    m_plateViewer->showHerb(plate, herb);
}

} // namespace qorvanel::ui
