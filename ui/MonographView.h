// The page of one herb in the reading room: its monograph as rich, selectable text, with links to
// the herbs it names, the plate fitted to the page, and the page's commands.
#pragma once

#include "HerbLinks.h"

#include <QTextBrowser>

namespace qorvanel::ui {

class MonographView : public QTextBrowser
{
    Q_OBJECT

public:
    MonographView(const reader::HerbLibrary &library, const reader::NameLinker &linker, QString pictureFolder,
                  QWidget *parent);

    void showHerb(int herb); // an index into the library
    [[nodiscard]] int herb() const { return m_herb; }
    void setZoom(int zoom);

signals:
    void herbLinkClicked(qint64 number);
    void plateClicked();
    void prescriptionClicked();

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();
    [[nodiscard]] int plateWidth() const;

    const reader::HerbLibrary &m_library;
    const reader::NameLinker &m_linker;
    QString m_pictureFolder;
    int m_herb = -1;
    QSize m_plateSize; // of the herb's plate, for its shape
    int m_zoom = 0;
    int m_renderedWidth = 0;
};

} // namespace qorvanel::ui
