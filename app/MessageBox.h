// The program's one way to tell the user something: a plain modal box with the application's title
// as its caption, no icon and one OK button. Everything that shows a message takes a MessageSink,
// so tests can read the messages instead of waiting on a modal box.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;

namespace qorvanel::app {

using MessageSink = std::function<void(const QString &text)>;

void showPlainMessage(const QString &text);

// The box showPlainMessage runs, not yet shown.
std::unique_ptr<QMessageBox> makePlainMessageBox(const QString &text);

} // namespace qorvanel::app
