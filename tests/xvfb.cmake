# The window program for real: kurel under its own Xvfb server, driven by
# xdotool, with a screenshot of the welcome box checked. Skipped (code 77)
# where Xvfb, xdotool or ImageMagick is missing.
if(TARGET kurel)
  add_test(NAME xvfb_window_smoke COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/test_window.py)
  set_tests_properties(xvfb_window_smoke PROPERTIES
    ENVIRONMENT "KUREL_WINDOW_PROGRAM=$<TARGET_FILE:kurel>;KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_XVFB_OUTPUT=${CMAKE_CURRENT_BINARY_DIR}"
    SKIP_RETURN_CODE 77
    TIMEOUT 120)
endif()
