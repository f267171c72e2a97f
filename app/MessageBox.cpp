#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace qorvanel::app {

void showPlainMessage(const QString &text)
{
    makePlainMessageBox(text)->exec();
}

std::unique_ptr<QMessageBox> makePlainMessageBox(const QString &text)
{
    // No parent: the box is centred on the screen, and at start-up there is no window yet.
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                                         QMessageBox::Ok);
}

} // namespace qorvanel::app
