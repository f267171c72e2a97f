// Everything study asks of the user that would wait on an answer (a name, a list, a file, a yes,
// a message read), behind functions that tests replace.
#pragma once

#include "MessageBox.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace qorvanel::ui {

struct StudyDialogs
{
    std::function<std::optional<QString>(const QString &title, const QString &label, const QString &text)> askText;
    std::function<std::optional<int>(const QString &title, const QString &label, const QStringList &items)> chooseItem;
    std::function<QString(const QString &title)> openFile;
    std::function<QString(const QString &title, const QString &suggested)> saveFile;
    std::function<bool(const QString &question)> confirm;
    app::MessageSink message;

    // The desktop's own dialogs over the window.
    static StudyDialogs desktop(QWidget *parent);
};

} // namespace qorvanel::ui
