# The GIF writer: frames written by gif_frames (natively through cgif) read
# back by Pillow and gifsicle; the browser's writer (the page's encoder, run
# under node) is held beside it in tests/web.cmake.
add_executable(gif_frames ${CMAKE_CURRENT_SOURCE_DIR}/gif_writer/gif_frames.cpp)
target_link_libraries(gif_frames PRIVATE kurel_gif_writer)

add_test(NAME gif_writer COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/gif_writer/test_gif_writer.py)
set_tests_properties(gif_writer PROPERTIES ENVIRONMENT "KUREL_GIF_FRAMES=$<TARGET_FILE:gif_frames>")
