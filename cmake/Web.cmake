# The browser build (emscripten). The same sources as natively above
# platform/, with the browser's front end in platform/web; test executables
# and the headless app run under node (CMAKE_CROSSCOMPILING_EMULATOR).

# Debian's emscripten finds acorn (for its JavaScript passes at link time)
# only through NODE_PATH, so every link gets it whoever starts the build.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# libc++ 13 has the coroutines under <experimental/coroutine> only (and clang
# warns that they will move, which they have in newer toolchains).
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)

# GoogleTest built from Debian's sources (libgtest-dev ships them), as there
# is no prebuilt library for wasm.
function(ws_add_web_gtest)
  set(gtest_sources /usr/src/googletest)
  if(NOT EXISTS ${gtest_sources}/CMakeLists.txt)
    message(FATAL_ERROR "the web tests need GoogleTest's sources (${gtest_sources}); install libgtest-dev")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Its CMake file names the targets GTest::gtest and GTest::gtest_main as well.
  add_subdirectory(${gtest_sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()

# Node runs a test with the real file system (NODERAWFS) and its own
# environment (node-env.js copies it in, as emscripten's getenv would not see
# it otherwise).
function(ws_web_test_options target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/node-env.js")
endfunction()

# The speech clips come from a native build, whose build-time tools make them
# (tools/): the suites under node and the site take them from here.
set(WS_WEB_CLIP_DIR ${PROJECT_SOURCE_DIR}/build/default/assets CACHE PATH
    "Asset folder of a native build, holding speech/manifest.tsv and the clips")

# The app as the page loads it: wordstudy.js and wordstudy.wasm in the build
# folder's site/, where web/CMakeLists.txt gathers the rest of the site.
function(ws_add_browser_app target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ws_screens ws_web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME wordstudy RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=ccall
                      -sINCOMING_MODULE_JS_API=[instantiateWasm,locateFile,onRuntimeInitialized,preRun,print,printErr,wsCanvas,wsAudio,wsPage]
                      -sMIN_SAFARI_VERSION=120000)
endfunction()

# The app under node with the real file system: wordstudy-node.js --headless --script FILE.
function(ws_add_node_app target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ws_screens ws_web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME wordstudy-node RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  ws_web_test_options(${target})
endfunction()
