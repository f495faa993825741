# The serial tests under Wine. The Windows build makes the test program
# (tests/tests_serial_wine.exe); the Linux build makes its driver
# (tests/tests_serial_wine_driver), which runs the device simulator on a
# pseudo-terminal mapped as COM5 of a Wine prefix and runs the program's
# tests one by one against it:
#   WINEPREFIX=<prefix> build/tests/tests_serial_wine_driver --exe <Windows build>/tests/tests_serial_wine.exe
# The driver is not registered with CTest: it needs the Windows build.
set(wine_dir ${CMAKE_CURRENT_SOURCE_DIR}/transfer/wine)
if(WIN32)
  add_executable(tests_serial_wine ${wine_dir}/SerialOverWineWindows.cpp)
  target_link_libraries(tests_serial_wine PRIVATE kestrel_transfer kestrel_sim GTest::gtest_main)
  foreach(m IN ITEMS Kanta37 Varnex37)
    if(TARGET ${m})
      add_dependencies(tests_serial_wine ${m})
    endif()
  endforeach()
  set(wine_target tests_serial_wine)
else()
  add_executable(tests_serial_wine_driver ${wine_dir}/SerialOverWineDriverPosix.cpp)
  target_link_libraries(tests_serial_wine_driver PRIVATE kestrel_transfer kestrel_sim GTest::gtest)
  set(wine_target tests_serial_wine_driver)
endif()
target_include_directories(${wine_target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/transfer)
target_compile_definitions(${wine_target} PRIVATE
  KESTREL_SOURCE_DIR="${KESTREL_TEST_SOURCE_DIR}" KESTREL_BIN_DIR="${KESTREL_TEST_BIN_DIR}")
set_target_properties(${wine_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
