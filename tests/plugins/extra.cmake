# The text-reader tests load the built GleanCsv module from bin/.
if(TARGET tests_plugins AND TARGET GleanCsv)
  add_dependencies(tests_plugins GleanCsv)
endif()
