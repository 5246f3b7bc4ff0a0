# The window backend's pure parts, tested as tables: input translation,
# options, renderer names, sharp scaling. It links the SDL backend itself
# (the unit suites link the headless one); nothing in it needs SDL
# initialised or a display.
if(TARGET kurel_platform_sdl)
  file(GLOB sdl_input_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sdl_input/*.cpp)
  add_executable(test_sdl_input ${sdl_input_sources})
  target_link_libraries(test_sdl_input PRIVATE kurel_platform_sdl GTest::gtest_main)
  gtest_discover_tests(test_sdl_input DISCOVERY_TIMEOUT 60)
endif()
