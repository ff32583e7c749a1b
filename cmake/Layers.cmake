# Warnings for our own code only (third-party headers come in as SYSTEM).
function(tesvar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # GCC 12 reports -Wrestrict inside std::string's own copies (operator+,
  # replace, assign) once they are inlined in optimised builds, with sizes
  # no string can have: a false positive of that compiler (GCC bug 105329).
  # Only there is the warning off; unoptimised builds and other compilers keep
  # it, since it also finds real overlapping copies.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
  if(TESVAR_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# tesvar_layer(<target> QT|NOQT DEPS <libs...>)
# One static library per folder; the folder's sources are globbed so that a
# new file needs no edit of a shared CMakeLists.
function(tesvar_layer target kind)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${L_DEPS})
  if(kind STREQUAL "QT")
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    # Under Ninja, moc runs again only when a file it depended on last time
    # changes: a header that arrives later (a new file, or a pull) would never
    # be moc'ed and the link would fail on a missing vtable. The folder's file
    # list, rewritten only when the glob changes and read as a list file of
    # this folder, is one of those dependencies.
    string(REPLACE ";" "\n# " listing "${sources}")
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.cmake"
         CONTENT "# Files of ${target}, for moc's dependencies:\n# ${listing}\n")
    include("${CMAKE_CURRENT_BINARY_DIR}/${target}_files.cmake")
  endif()
  tesvar_warnings(${target})
endfunction()

# tesvar_gtest(<target> <folder> <libs...>): all *_test.cpp of a test folder in
# one GoogleTest program. Qt layers get a main that makes an offscreen
# QApplication so widgets can be created.
function(tesvar_gtest target folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*_test.cpp" "${folder}/*_fixture.h"
       "${folder}/*_helpers.cpp" "${folder}/*_helpers.h")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} "${CMAKE_SOURCE_DIR}/tests/support/TestPaths.h")
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support" "${folder}")
  target_compile_definitions(${target} PRIVATE
    TESVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TESVAR_TOOL_PATH="$<TARGET_FILE:tesvar-tool>")
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gmock)
  if("Qt6::Widgets" IN_LIST ARGN)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_main.cpp")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  add_dependencies(${target} tesvar-tool)
  tesvar_warnings(${target})
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tesvar_qtest(<folder> <libs...>): every tst_*.cpp is a Qt Test program.
function(tesvar_qtest folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/tst_*.cpp")
  foreach(src IN LISTS sources)
    get_filename_component(name "${src}" NAME_WE)
    get_filename_component(layer "${folder}" NAME)
    set(target "${layer}_${name}")
    add_executable(${target} "${src}")
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support" "${folder}")
    target_compile_definitions(${target} PRIVATE
      TESVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARGN} Qt6::Test)
    tesvar_warnings(${target})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
  endforeach()
endfunction()
