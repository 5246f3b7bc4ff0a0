# The browser program: the page built with Emscripten by scripts/build-web.sh
# (a fixture, into this build tree's web/ folder, with the data file drawn
# here), then driven in headless Chromium and compared with kurel-headless.
# The key translation of the browser backend is tested natively, as a table.
add_test(NAME web_page_build
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-web.sh ${PROJECT_BINARY_DIR}/web)
set_tests_properties(web_page_build PROPERTIES
  FIXTURES_SETUP web_page
  ENVIRONMENT "KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_WEB_ICONS=${PROJECT_BINARY_DIR}/desktop/web;CMAKE_BUILD_PARALLEL_LEVEL=4"
  TIMEOUT 900)

# The page's store (two tabs, a full store, leaving, recovery) has a test of its own.
foreach(page_test browser page_storage)
  add_test(NAME web_${page_test} COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/test_${page_test}.py)
  set_tests_properties(web_${page_test} PROPERTIES
    FIXTURES_REQUIRED web_page
    ENVIRONMENT "KUREL_WEB_SITE=${PROJECT_BINARY_DIR}/web/site;KUREL_HEADLESS=$<TARGET_FILE:kurel-headless>;KUREL_CONVERT=$<TARGET_FILE:kurel-convert>;KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_BUILD_DIR=${PROJECT_BINARY_DIR};KUREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
endforeach()

add_test(NAME web_browser_timelapse COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/test_browser_timelapse.py)
set_tests_properties(web_browser_timelapse PROPERTIES
  FIXTURES_REQUIRED web_page
  ENVIRONMENT "KUREL_WEB_SITE=${PROJECT_BINARY_DIR}/web/site;KUREL_HEADLESS=$<TARGET_FILE:kurel-headless>;KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_BUILD_DIR=${PROJECT_BINARY_DIR};KUREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  SKIP_RETURN_CODE 77
  TIMEOUT 300)

# The page's GIF writer (gifenc under node) and the native one (cgif) hold
# the same frames: both must decode to the same pictures.
add_test(NAME web_gif_writer COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/gif_writer/test_gif_writer.py)
set_tests_properties(web_gif_writer PROPERTIES
  FIXTURES_REQUIRED web_page
  ENVIRONMENT "KUREL_GIF_FRAMES=$<TARGET_FILE:gif_frames>;KUREL_GIF_FRAMES_WEB=node ${PROJECT_BINARY_DIR}/web/node/gif_frames.js")

add_test(NAME web_serve COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/test_serve_web.py)
set_tests_properties(web_serve PROPERTIES
  FIXTURES_REQUIRED web_page
  ENVIRONMENT "KUREL_WEB_SITE=${PROJECT_BINARY_DIR}/web/site"
  TIMEOUT 60)

file(GLOB web_keys_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web_keys/*.cpp)
add_executable(test_web_keys ${web_keys_sources} ${PROJECT_SOURCE_DIR}/src/platform/web/web_keys.cpp)
target_link_libraries(test_web_keys PRIVATE kurel_platform_host GTest::gtest_main)
gtest_discover_tests(test_web_keys DISCOVERY_TIMEOUT 60)

add_test(NAME web_browser_gif COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/test_browser_gif.py)
set_tests_properties(web_browser_gif PROPERTIES
  FIXTURES_REQUIRED web_page
  ENVIRONMENT "KUREL_WEB_SITE=${PROJECT_BINARY_DIR}/web/site;KUREL_HEADLESS=$<TARGET_FILE:kurel-headless>;KUREL_DATA_FILE=${KUREL_DATA_FILE};KUREL_BUILD_DIR=${PROJECT_BINARY_DIR};KUREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  SKIP_RETURN_CODE 77
  TIMEOUT 300)
