# The print layout tests once more under each font set that scripts/setup
# installs, as users' machines have them: DejaVu alone, Liberation (the
# metrics of Arial and Courier New, as on Windows) and URW base35 (which
# Ghostscript and CUPS bring). Fontconfig sees only the set's own folder,
# with the system's rules, so that "Arial" and "Courier New" find the set's
# stand-ins as on a desktop. A first test shows that they do.
if(TARGET tests_gui)
  find_program(KESTREL_FC_MATCH fc-match)
  if(NOT KESTREL_FC_MATCH)
    set(KESTREL_FC_MATCH fc-match)
  endif()
  # name | folder | family for "Arial" | family for "Courier New"
  set(font_sets
    "DejaVu|/usr/share/fonts/truetype/dejavu|DejaVu Sans|DejaVu Sans Mono"
    "Liberation|/usr/share/fonts/truetype/liberation|Liberation Sans|Liberation Mono"
    "URW|/usr/share/fonts/opentype/urw-base35|Nimbus Sans|Nimbus Mono PS")
  foreach(set IN LISTS font_sets)
    string(REPLACE "|" ";" fields "${set}")
    list(GET fields 0 name)
    list(GET fields 1 folder)
    list(GET fields 2 sans)
    list(GET fields 3 mono)
    set(conf ${CMAKE_BINARY_DIR}/tests/fonts/${name}/fonts.conf)
    file(WRITE ${conf} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${folder}</dir>
  <cachedir>${CMAKE_BINARY_DIR}/tests/fonts/${name}/cache</cachedir>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
</fontconfig>
")
    add_test(NAME FontSet.${name}
      COMMAND sh -c "'${KESTREL_FC_MATCH}' -f '%{family[0]}, ' Arial && '${KESTREL_FC_MATCH}' -f '%{family[0]}' 'Courier New'")
    set_tests_properties(FontSet.${name} PROPERTIES ENVIRONMENT "FONTCONFIG_FILE=${conf}"
      PASS_REGULAR_EXPRESSION "${sans}, ${mono}" FIXTURES_SETUP FontSet.${name})
    # A filter that selects no test (a suite renamed) ends in success with
    # GoogleTest: such a run fails here.
    add_test(NAME PrintLayoutFonts.${name} COMMAND tests_gui --gtest_filter=PrintLayoutTest.*)
    set_tests_properties(PrintLayoutFonts.${name} PROPERTIES ENVIRONMENT "FONTCONFIG_FILE=${conf}"
      FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from"
      FIXTURES_REQUIRED FontSet.${name} TIMEOUT 300 LABELS gui)
  endforeach()
endif()
