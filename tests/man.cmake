# The manual pages format without a warning and are installed.
add_test(NAME man_pages COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/man/check_man.py
  ${PROJECT_SOURCE_DIR}/doc ${PROJECT_BINARY_DIR} ${CMAKE_COMMAND})
