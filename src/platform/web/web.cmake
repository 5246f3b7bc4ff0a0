# The browser program: the core with the web backend, compiled to
# WebAssembly, and the page around it in site/: index.html, kurel.js,
# kurel.wasm and kurel.data (the data file, at /data in the page's file
# system). Included from src/CMakeLists.txt under Emscripten.
set(KUREL_DATA_FILE "" CACHE FILEPATH "kurel380.dat as a native build draws it")
if(NOT EXISTS "${KUREL_DATA_FILE}")
  message(FATAL_ERROR "the browser build needs KUREL_DATA_FILE, the kurel380.dat of a native build")
endif()

set(KUREL_GIFENC_JS "" CACHE FILEPATH "gifenc's dist/gifenc.js, as scripts/build-web.sh installs it by the lockfile")
if(NOT EXISTS "${KUREL_GIFENC_JS}")
  message(FATAL_ERROR "the browser build needs KUREL_GIFENC_JS, gifenc installed by scripts/build-web.sh")
endif()

set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
set(site_dir ${PROJECT_BINARY_DIR}/site)

file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
list(FILTER web_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(kurel_platform_web STATIC ${web_sources})
target_link_libraries(kurel_platform_web PUBLIC kurel_platform_posix kurel_platform_host)

# gifenc's CommonJS file, wrapped so that it defines kurelGifenc for kurel_gif.js.
file(READ ${KUREL_GIFENC_JS} gifenc_source)
set(gifenc_pre ${PROJECT_BINARY_DIR}/gifenc_pre.js)
file(WRITE ${gifenc_pre}.new
  "// gifenc (MIT licence), from the npm registry as package-lock.json pins it.\n"
  "var kurelGifenc = (function() {\nvar exports = {};\n${gifenc_source}\nreturn exports;\n})();\n")
file(COPY_FILE ${gifenc_pre}.new ${gifenc_pre} ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KUREL_GIFENC_JS})
# SHELL: keeps a second --js-library from being folded into the first.
set(gif_link_options "SHELL:--js-library ${web_dir}/kurel_gif.js" "SHELL:--pre-js ${gifenc_pre}")

add_executable(kurel ${web_dir}/main.cpp)
set_target_properties(kurel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site_dir})
target_link_libraries(kurel PRIVATE kurel_core kurel_platform_web)
# The waits of kurel_web.js, the store's answers (kurel_files.js) and the
# page's question about recovery copies (kurel_recovery.js) are the only
# imports that yield; Asyncify keeps the program's blocking loops as they are.
set(yielding_imports kurel_wait kurel_load_files kurel_refresh_files kurel_store_file kurel_offer_recovery
    kurel_forget_recovery)
list(JOIN yielding_imports "','" yielding_list)
target_link_options(kurel PRIVATE
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['${yielding_list}']"
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=83886080
  "SHELL:--js-library ${web_dir}/kurel_store.js"
  "SHELL:--js-library ${web_dir}/kurel_files.js"
  "SHELL:--js-library ${web_dir}/kurel_recovery.js"
  "SHELL:--js-library ${web_dir}/kurel_web.js"
  ${gif_link_options}
  --preload-file ${KUREL_DATA_FILE}@/data/kurel380.dat)
set_property(TARGET kurel APPEND PROPERTY LINK_DEPENDS ${web_dir}/kurel_store.js ${web_dir}/kurel_files.js
             ${web_dir}/kurel_recovery.js ${web_dir}/kurel_web.js ${KUREL_DATA_FILE} ${web_dir}/kurel_gif.js
             ${gifenc_pre})

add_custom_command(TARGET kurel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${site_dir}/index.html)

# The GIF writer of the page run under node, for the test that holds it
# beside the native one (tests/gif_writer/gif_frames.cpp): one file, since
# this emscripten would fetch a separate .wasm through the fetch of newer node.
add_executable(gif_frames ${PROJECT_SOURCE_DIR}/tests/gif_writer/gif_frames.cpp)
set_target_properties(gif_frames PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node)
target_link_libraries(gif_frames PRIVATE kurel_gif_writer)
target_link_options(gif_frames PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sSINGLE_FILE=1 ${gif_link_options})
set_property(TARGET gif_frames APPEND PROPERTY LINK_DEPENDS ${web_dir}/kurel_gif.js ${gifenc_pre})
