# Helpers that give every library, program and test of the project the same settings.

set(VT_WARNINGS -Wall -Wextra -Wpedantic)

# Every library shows its users its own folder and nothing else: the folder is linked into a
# include root of the library's own (build/include/<target>/<folder path>), so that
# "calc/number_format.h" resolves for a target that links calc and fails for one that does not.
function(vt_expose_own_folder name scope)
  file(RELATIVE_PATH from_src ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(from_src MATCHES "^\\.\\.")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(folder ${from_src})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} ${scope} ${root})
  set_property(GLOBAL APPEND PROPERTY VT_MODULES ${name})
  set_property(TARGET ${name} PROPERTY VT_FOLDER ${folder})
endfunction()

# vt_add_module(<name> SOURCES <files...> [DEPS <targets...>])
# One library per source folder (static, or header-only when it compiles nothing); its headers
# are included as "folder/file.h". What it may name in DEPS is checked against cmake/layers.cmake.
function(vt_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${VT_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE ${ARG_SOURCES})
    set(scope INTERFACE)
  endif()
  vt_expose_own_folder(${name} ${scope})
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY VT_DEPS ${ARG_DEPS})
endfunction()

# vt_add_test(<name> SOURCES <files...> [DEPS <targets...>] [GUI])
# A test sees the headers of what it links, of its own folder and of tests/support. GUI tests get
# a QApplication on the offscreen platform before the tests run.
function(vt_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)
  target_compile_options(${name} PRIVATE ${VT_WARNINGS})
  target_link_libraries(${name} PRIVATE test_support)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} vt_gui_test_main GTest::gtest Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# vt_add_program(<name> SOURCES <files...> DEPS <targets...>)
function(vt_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
