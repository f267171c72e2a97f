// The files the main window reads and writes beside its catalogue: the pictures' folder, each
// herb's two plates in it, and the program's own PNGs.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>

namespace qorvanel::ui {

inline const QString PictureFolderName = QStringLiteral("Images");

// Beside each plate lies the same plate drawn at twice its size, for scaled screens and the viewer.
inline constexpr int LargePlateScale = 2;

inline QString pictureFileName(const QString &image)
{
    return QStringLiteral("pic") + image + QStringLiteral(".jpg");
}

inline QString largePictureFileName(const QString &image)
{
    return QStringLiteral("pic") + image + QStringLiteral("@2x.jpg");
}

// Both of a herb's plates, plain first: checked, restored and forgotten together.
inline QStringList plateFiles(const QString &image)
{
    return {pictureFileName(image), largePictureFileName(image)};
}

inline QString plateFileName(const QString &image, int scale)
{
    return scale == LargePlateScale ? largePictureFileName(image) : pictureFileName(image);
}

// A PNG of the program's own, read by Qt's built-in reader alone: left to find the format, Qt
// first asks every image plugin about the file, which loads them all (and libjpeg) before the
// window shows.
// A QImage, so that it can be decoded away from the window's thread.
inline QImage resourcePng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace qorvanel::ui
