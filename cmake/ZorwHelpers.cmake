# zorw_engine_library(NAME DIR DEPS...): a static library of every .cpp in DIR.
function(zorw_engine_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/engine)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# zorw_gtest(NAME SOURCES... LIBS ...): a GoogleTest executable registered with ctest.
function(zorw_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${ZORW_SOURCE_LAYERS} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
