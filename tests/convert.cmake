# kurel-convert, driven by a Python script that checks its files with Pillow.
if(TARGET kurel-convert)
  add_test(NAME convert_kurel_convert COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/convert/test_convert.py)
  set_tests_properties(convert_kurel_convert PROPERTIES ENVIRONMENT
    "KUREL_CONVERT=$<TARGET_FILE:kurel-convert>;KUREL_SANITIZED=$<BOOL:${KUREL_SANITIZE}>")
endif()
