#include "Application.h"

#include <exception>

namespace qorvanel::app {

Application::Application(int &argc, char **argv, MessageSink report)
    : QApplication(argc, argv)
    , m_report(std::move(report))
{}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        m_report(currentFailureText());
        return false;
    }
}

QString currentFailureText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace qorvanel::app
