# cmake -DEXE=<program> -P CheckNoWidgets.cmake: fails when the program loads Qt Widgets or Qt's print
# support (which loads Widgets); the batch tool must run where no desktop libraries are wanted.
execute_process(COMMAND ldd ${EXE} OUTPUT_VARIABLE libraries RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${EXE} failed")
endif()
if(libraries MATCHES "libQt6Widgets" OR libraries MATCHES "libQt6PrintSupport")
  message(FATAL_ERROR "${EXE} links Qt Widgets:\n${libraries}")
endif()
message(STATUS "${EXE} links no Qt Widgets")
