# The Debian package: scripts/package.sh builds it apart (in package/ of the
# build folder), and the package's files, lintian, the metainfo and the
# programs unpacked from it are checked.
if(TARGET kurel)
  add_test(NAME debian_package COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/package/test_package.py
    ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/package ${PROJECT_VERSION})
  set_tests_properties(debian_package PROPERTIES ENVIRONMENT "CMAKE_BUILD_PARALLEL_LEVEL=4" TIMEOUT 300)
endif()
