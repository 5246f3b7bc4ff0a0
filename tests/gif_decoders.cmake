# The two GIF decoders side by side: giflib's (the program's and the
# converter's) and stb_image's (the browser build's), each behind the same
# probe; a table of GIF files must give the same from both, and Pillow's
# pixels for the files Pillow writes.
if(TARGET kurel_gif_stb)
  add_executable(gif_probe_giflib gif_decoders/gif_probe.cpp)
  target_link_libraries(gif_probe_giflib PRIVATE kurel_formats)
  add_executable(gif_probe_stb gif_decoders/gif_probe.cpp)
  target_link_libraries(gif_probe_stb PRIVATE kurel_gif_stb)
  add_test(NAME gif_decoders_agree COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/gif_decoders/test_gif_decoders.py
    $<TARGET_FILE:gif_probe_giflib> $<TARGET_FILE:gif_probe_stb>)
endif()
