// A herb's page as the reading room shows and prints it: every field under its label with the
// herbs it names linked, the incompatible partners, the plate; and the same page as plain text.
#pragma once

#include "HerbLinks.h"

#include <QImage>
#include <QString>
#include <QUrl>

namespace qorvanel::reader {

// Links of a page: "herb:<编号>", "plate:<图像>" (the plate itself, and its picture), and the
// page's one command, "action:prescription".
[[nodiscard]] QUrl herbUrl(qint64 number);
[[nodiscard]] QUrl plateUrl(const QString &image);
extern const QString PrescriptionAction;
[[nodiscard]] qint64 herbOfUrl(const QUrl &url); // 0 when it is no herb link

struct PageOptions
{
    int plateWidth = 300;    // in the document's pixels
    bool interactive = true; // the page's command and a clickable plate; off on paper
};

[[nodiscard]] QString monographHtml(const HerbLibrary &library, const NameLinker &linker, int herb,
                                    const PageOptions &options);
// Every field, one a line, "label：text" (a line break inside a field stays one).
[[nodiscard]] QString monographText(const Herb &herb);

// The plate drawn at twice its size when the folder (ending in "/") has it, else the plain one; null
// when neither, or without a folder.
[[nodiscard]] QImage plateImage(const QString &pictureFolder, const QString &image);
// The plate's shape without decoding it; empty when there is none.
[[nodiscard]] QSize plateSize(const QString &pictureFolder, const QString &image);
// The width that fits a plate of that size into the box, keeping its shape; the box's width for a
// plate of no size.
[[nodiscard]] int fittedPlateWidth(QSize plate, QSize box);

} // namespace qorvanel::reader
