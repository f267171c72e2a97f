#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace qorvanel::app {

void showPlainMessage(const QString &text)
{
    // No parent: the box is centred on the screen, and at start-up there is no window yet.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace qorvanel::app
