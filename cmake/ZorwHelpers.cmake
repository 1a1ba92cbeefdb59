# zorw_engine_library(NAME DIR DEPS...): a static library of every .cpp in DIR.
function(zorw_engine_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/engine)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# zorw_gtest(NAME [RUNS_BATCH_EXE] SOURCES... LIBS ...): a GoogleTest executable registered with ctest,
# linked with the shared test support. RUNS_BATCH_EXE: its tests start the zorw-batch executable, found
# through ZORW_BATCH_EXE in their environment. Nothing of the build directory goes into a compile
# definition, so that every build of the same sources shares its objects in the compiler cache.
function(zorw_gtest name)
  cmake_parse_arguments(T "RUNS_BATCH_EXE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${ZORW_SOURCE_LAYERS} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} zorw_test_support GTest::gtest GTest::gtest_main)
  set(environment ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_RUNS_BATCH_EXE)
    add_dependencies(${name} zorw-batch)
    list(APPEND environment ENVIRONMENT_MODIFICATION "ZORW_BATCH_EXE=set:$<TARGET_FILE:zorw-batch>")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${environment})
endfunction()

# zorw_window_library(NAME DIR DEPS...): a window library: a static library of every .cpp in DIR but
# menu_commands.cpp, with Qt's moc and the include path of the windows floor. menu_commands.cpp holds
# the library's static registrations of its main-window commands (dialogs/window_commands.h); nothing
# calls them by name, so a linker would drop them from an archive. They become the object library
# NAME_menu, whose object files are a link dependency of NAME: every program and test that links NAME
# gets them. Every dependency of the library is named in DEPS.
function(zorw_window_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(REMOVE_ITEM sources ${dir}/menu_commands.cpp)
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/windows)
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(EXISTS ${dir}/menu_commands.cpp)
    # The library's own dependencies, not the library itself, whose link interface names these objects.
    add_library(${name}_menu OBJECT ${dir}/menu_commands.cpp)
    target_include_directories(${name}_menu PRIVATE ${PROJECT_SOURCE_DIR}/src/windows)
    target_link_libraries(${name}_menu PRIVATE ${ARGN})
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_menu>)
  endif()
endfunction()
