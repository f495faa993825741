# A small plug-in built against the data access interface only, as the
# interpreter plug-in is; the interface tests load it with dlopen.
kestrel_plugin(DatenSlotPlugin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/slotplugin/SlotPlugin.cpp
  EXPORTS ${CMAKE_CURRENT_LIST_DIR}/slotplugin/exports.map)
# A test module, not part of the delivered program folder.
set_target_properties(DatenSlotPlugin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
if(TARGET tests_model)
  add_dependencies(tests_model DatenSlotPlugin)
  target_compile_definitions(tests_model PRIVATE
    KESTREL_SLOT_PLUGIN="${KESTREL_TEST_PATH_PREFIX}$<TARGET_FILE:DatenSlotPlugin>")
  target_link_libraries(tests_model PRIVATE ${CMAKE_DL_LIBS})
endif()
