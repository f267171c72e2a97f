// The program's one way to tell the user something: a plain modal box with the application's title
// as its caption, no icon and one OK button. Everything that shows a message takes a MessageSink,
// so tests can read the messages instead of waiting on a modal box.
#pragma once

#include <QString>

#include <functional>

namespace qorvanel::app {

using MessageSink = std::function<void(const QString &text)>;

void showPlainMessage(const QString &text);

} // namespace qorvanel::app
