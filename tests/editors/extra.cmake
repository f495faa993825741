# The event history dialog tests read from the simulated device. tests_gui is
# defined after this file is read, hence the deferred call.
function(kestrel_editors_test_deps)
  if(TARGET tests_gui AND TARGET kestrel_sim)
    target_link_libraries(tests_gui PRIVATE kestrel_sim)
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_editors_test_deps)
