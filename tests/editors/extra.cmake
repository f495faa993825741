# The text import tests load the built GleanCsv reader from bin/, so
# tests_gui (defined after this file is read) waits for it.
function(kestrel_editors_test_deps)
  if(TARGET tests_gui AND TARGET GleanCsv)
    add_dependencies(tests_gui GleanCsv)
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_editors_test_deps)
