# The box renderer of the file scenario tests (tests/file_boxes/): they find
# it as KUREL_BUILD_DIR/tests/kurel-render-box.
add_executable(kurel-render-box ${CMAKE_CURRENT_SOURCE_DIR}/file_boxes/render_box.cpp)
target_link_libraries(kurel-render-box PRIVATE kurel_core kurel_platform_headless)
