# The version text lives in the window's layout (the About page's version box); the command line,
# the package and the metainfo read it from there, so it is written in one place only.
file(READ "${CMAKE_CURRENT_SOURCE_DIR}/ui/Unit1.ui" _qorvanel_layout)
string(FIND "${_qorvanel_layout}" "name=\"Edit_SoftVer\"" _qorvanel_at)
string(SUBSTRING "${_qorvanel_layout}" ${_qorvanel_at} -1 _qorvanel_layout)
string(REGEX MATCH "<property name=\"text\">[ \t\r\n]*<string>([0-9.]+)</string>" _qorvanel_match "${_qorvanel_layout}")
if(_qorvanel_at EQUAL -1 OR NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "ui/Unit1.ui: no version text in Edit_SoftVer")
endif()
set(QORVANEL_VERSION_TEXT "${CMAKE_MATCH_1}")
