# A test file whose name ends in the name of an operating system
# (DiskFileTestPosix.cpp, DiskFileTestWindows.cpp) tests that system's back
# end and is built only for it, as the back ends themselves are chosen
# (platform/CMakeLists.txt). The same holds for the simulator's files.
if(WIN32)
  set(kestrel_other_system "Posix")
else()
  set(kestrel_other_system "Windows")
endif()
foreach(t IN ITEMS kestrel_sim tests_platform tests_res tests_model tests_link tests_transfer
    tests_plugins tests_document tests_editor_models tests_gui)
  if(TARGET ${t})
    get_target_property(t_sources ${t} SOURCES)
    list(FILTER t_sources EXCLUDE REGEX "${kestrel_other_system}\\.cpp$")
    set_property(TARGET ${t} PROPERTY SOURCES ${t_sources})
  endif()
endforeach()
