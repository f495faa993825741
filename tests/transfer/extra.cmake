# The transfer tests load the built protocol-37 descriptor and interpreter
# modules from the program folder.
if(TARGET tests_transfer)
  foreach(p IN ITEMS Kanta37 Varnex37)
    if(TARGET ${p})
      add_dependencies(tests_transfer ${p})
    endif()
  endforeach()
endif()

# The transfer dialogs' GUI tests (tests/editors) drive the runs against the
# simulated device too; tests_gui is defined after this file is read.
function(kestrel_transfer_gui_deps)
  if(TARGET tests_gui AND TARGET kestrel_sim)
    target_link_libraries(tests_gui PRIVATE kestrel_sim)
    foreach(p IN ITEMS Kanta37 Varnex37)
      if(TARGET ${p})
        add_dependencies(tests_gui ${p})
      endif()
    endforeach()
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_transfer_gui_deps)
