// The application object. Its notify() is the default error report: an exception that escapes any
// event handler becomes a plain message with its text, and the program keeps running.
#pragma once

#include "MessageBox.h"

#include <QApplication>

namespace qorvanel::app {

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv, MessageSink report = showPlainMessage);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    MessageSink m_report;
};

// The text of the exception being handled; for use inside a catch block.
QString currentFailureText();

} // namespace qorvanel::app
