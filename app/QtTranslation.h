// Qt's own texts (message-box buttons, the text boxes' context menus) in Simplified Chinese, as the
// rest of the window is, whatever the desktop's language.
#pragma once

class QCoreApplication;

namespace qorvanel::app {

// Loads qtbase_zh_CN from Qt's translation folder into the application; whether it was found.
// Without the file Qt simply keeps its English texts.
bool installQtTranslation(QCoreApplication &application);

} // namespace qorvanel::app
