# The document tests load the built descriptor and language plug-ins from
# bin/, so tests_gui (defined after this file is read) waits for them.
function(kestrel_app_test_deps)
  if(TARGET tests_gui)
    foreach(p IN ITEMS Kanta37 Kanta20 LexorEN LexorDE kestrel)
      if(TARGET ${p})
        add_dependencies(tests_gui ${p})
      endif()
    endforeach()
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_app_test_deps)
