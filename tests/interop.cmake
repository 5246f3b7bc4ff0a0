# Interop: our PCX read by Pillow, ImageMagick and netpbm; their PCX and BMP
# files read by us (through kurel-convert).
if(TARGET kurel-convert)
  add_test(NAME interop_pictures COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/interop/test_interop.py)
  set_tests_properties(interop_pictures PROPERTIES ENVIRONMENT "KUREL_CONVERT=$<TARGET_FILE:kurel-convert>")
endif()
