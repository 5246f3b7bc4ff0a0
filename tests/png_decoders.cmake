# The two PNG decoders side by side: libpng's (the program's and the
# converter's) and stb_image's (the browser build's), each behind the same
# probe; a table of PNG files must give the same from both. The two encoders
# (libpng's, stb_image_write's) likewise for a table of pictures.
if(TARGET kurel_png_stb)
  add_executable(png_probe_libpng png_decoders/png_probe.cpp)
  target_link_libraries(png_probe_libpng PRIVATE kurel_formats)
  add_executable(png_probe_stb png_decoders/png_probe.cpp)
  target_link_libraries(png_probe_stb PRIVATE kurel_png_stb)
  add_test(NAME png_decoders_agree COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/png_decoders/test_png_decoders.py
    $<TARGET_FILE:png_probe_libpng> $<TARGET_FILE:png_probe_stb>)
  add_test(NAME png_encoders_agree COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/png_decoders/test_png_encoders.py
    $<TARGET_FILE:png_probe_libpng> $<TARGET_FILE:png_probe_stb>)
endif()
