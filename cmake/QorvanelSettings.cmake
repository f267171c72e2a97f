# The build's fixed settings: the key the catalogue's enciphered columns were made with and the
# maker's web addresses. They are build settings rather than literals so a rebuilt catalogue can
# carry its own key; the generated header is the one place the code reads them from.

set(DecipherKey "Q" CACHE STRING "One ASCII character: the key text of the catalogue's enciphered columns")
set(HomePageUrl "http://www.mendrava.example" CACHE STRING "Home page: http:// and a host name, no path")
set(UpdatePageUrl "http://update.mendrava.example" CACHE STRING "Update page: http:// and a host name, no path")

string(LENGTH "${DecipherKey}" _qorvanel_key_length)
if(NOT _qorvanel_key_length EQUAL 1 OR NOT DecipherKey MATCHES "^[!-~]$")
  message(FATAL_ERROR "DecipherKey must be exactly one printable ASCII character other than a blank")
endif()
if(DecipherKey MATCHES "[\"\\\\]")
  message(FATAL_ERROR "DecipherKey must not be a quotation mark or a backslash")
endif()
foreach(_url HomePageUrl UpdatePageUrl)
  if(NOT ${_url} MATCHES "^http://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$")
    message(FATAL_ERROR "${_url} must be http:// followed by a host name, with no path and no trailing /")
  endif()
endforeach()

set(_qorvanel_settings_dir "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in" "${_qorvanel_settings_dir}/BuildSettings.h" @ONLY)
add_library(qorvanel_settings INTERFACE)
target_include_directories(qorvanel_settings INTERFACE "${_qorvanel_settings_dir}")
