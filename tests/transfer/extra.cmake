# The transfer tests load the built protocol-37 descriptor and interpreter
# modules from the program folder.
if(TARGET tests_transfer)
  foreach(p IN ITEMS Kanta37 Varnex37)
    if(TARGET ${p})
      add_dependencies(tests_transfer ${p})
    endif()
  endforeach()
endif()
