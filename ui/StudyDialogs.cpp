/*
 * Builds a StudyDialogs whose functions open Qt's modal dialogs over one window and wait for the
 * user. A dialog given up comes back as nothing for a text or an item, as an empty path for a file
 * and as false for a question, so callers test the result before going on. The functions keep the
 * bare parent pointer and must not be called once that window is gone.
 */
#include "StudyDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qorvanel::ui {

StudyDialogs StudyDialogs::desktop(QWidget *parent)
{
    StudyDialogs dialogs;
    dialogs.askText = [parent](const QString &title, const QString &label, const QString &text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
        return ok ? std::optional(answer) : std::nullopt;
    };
    dialogs.chooseItem = [parent](const QString &title, const QString &label, const QStringList &items) {
        bool ok = false;
        const QString answer = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
        // getItem gives back the chosen text, not its place, so the place is looked up in the same
        // items.
        return ok ? std::optional(int(items.indexOf(answer))) : std::nullopt;
    };
    dialogs.openFile = [parent](const QString &title) {
        return QFileDialog::getOpenFileName(parent, title, QString(), QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    };
    dialogs.saveFile = [parent](const QString &title, const QString &suggested) {
        return QFileDialog::getSaveFileName(parent, title, suggested);
    };
    dialogs.confirm = [parent](const QString &question) {
        return QMessageBox::question(parent, QStringLiteral("中药图鉴"), question) == QMessageBox::Yes;
    };
    dialogs.message = [parent](const QString &text) {
        QMessageBox::information(parent, QStringLiteral("中药图鉴"), text);
    };
    return dialogs;
}

} // namespace qorvanel::ui
