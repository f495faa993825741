# The document tests load the built descriptor and language plug-ins from
# bin/, so tests_gui (defined after this file is read) waits for them.
# Two misbehaving language plug-ins of the tests themselves are built apart
# from bin/, where the program would find them.
set(odd_dir ${CMAKE_BINARY_DIR}/tests/plugins)
foreach(variant N1 N2)
  kestrel_plugin(Lexor${variant} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/plugin/OddCatalog.cpp
    EXPORTS ${PROJECT_SOURCE_DIR}/plugins/lang/exports.map)
  set_target_properties(Lexor${variant} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${odd_dir})
endforeach()
target_compile_definitions(LexorN1 PRIVATE ODD_NULL_TEXTS)

function(kestrel_app_test_deps)
  if(TARGET tests_gui)
    foreach(p IN ITEMS Kanta37 Kanta20 Varnex37 LexorEN LexorDE LexorN1 LexorN2 kestrel)
      if(TARGET ${p})
        add_dependencies(tests_gui ${p})
      endif()
    endforeach()
    target_compile_definitions(tests_gui PRIVATE KESTREL_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/tests/plugins")
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_app_test_deps)
