# Two misbehaving language plug-ins of the document tests, built apart from
# bin/, where the program would find them.
set(odd_dir ${CMAKE_BINARY_DIR}/tests/plugins)
foreach(variant N1 N2)
  kestrel_plugin(Lexor${variant} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document/plugin/OddCatalog.cpp
    EXPORTS ${PROJECT_SOURCE_DIR}/plugins/lang/exports.map)
  set_target_properties(Lexor${variant} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${odd_dir})
endforeach()
target_compile_definitions(LexorN1 PRIVATE ODD_NULL_TEXTS)

if(TARGET tests_document)
  add_dependencies(tests_document LexorN1 LexorN2)
  # The version records of the program and the modules are checked against
  # the project's version.
  target_compile_definitions(tests_document PRIVATE KESTREL_TEST_PLUGIN_DIR="${KESTREL_TEST_PATH_PREFIX}${odd_dir}"
    KESTREL_VERSION="${PROJECT_VERSION}" KESTREL_PROGRAM_FILE="kestrel${CMAKE_EXECUTABLE_SUFFIX}")
endif()
