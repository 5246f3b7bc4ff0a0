# The platform seam is a checked fact: nothing above src/platform/ includes
# SDL, C stdio, streams, filesystem, clock, random, thread or POSIX headers.
add_test(NAME platform_seam COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/seam/check_seam.py ${PROJECT_SOURCE_DIR})
