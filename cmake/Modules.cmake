# A module folder joins the build once it holds a CMakeLists.txt, so that each
# part of the app can be added without editing the top-level file.
function(ws_add_module dir)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every child folder of `dir` that holds a CMakeLists.txt (tests/<module>, bench/<module>).
function(ws_add_child_modules dir)
  file(GLOB children LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ws_add_test(NAME sources... LIBS libs...): one GoogleTest executable registered with CTest.
function(ws_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(EMSCRIPTEN)
    # Under node each suite is one test: listing the cases would start node once more per suite.
    ws_web_test_options(${name})
    # Linked without binaryen's optimisation passes, which would cost more time than the run saves.
    target_link_options(${name} PRIVATE -O0)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
                         "WS_SOURCE_DIR=${PROJECT_SOURCE_DIR};WS_ASSET_DIR=${WS_WEB_CLIP_DIR}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "WS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
