# The window program for real: kurel under its own Xvfb server (and openbox,
# for fullscreen and closing), driven by xdotool, with screenshots checked.
# Skipped (code 77) where Xvfb, xdotool, xwininfo or ImageMagick is missing.
# Sanitizer builds ignore leaks inside the system libraries SDL loads.
if(TARGET kurel)
  add_test(NAME xvfb_window_smoke COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/test_window.py)
  set_tests_properties(xvfb_window_smoke PROPERTIES
    ENVIRONMENT "KUREL_WINDOW_PROGRAM=$<TARGET_FILE:kurel>;KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_XVFB_OUTPUT=${CMAKE_CURRENT_BINARY_DIR};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/xvfb/lsan.supp:print_suppressions=0"
    SKIP_RETURN_CODE 77
    TIMEOUT 120)
endif()
