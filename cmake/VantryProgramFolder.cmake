# Copies the files that lie beside the programs into a program folder.
set(VANTRY_PROGRAM_FILES
  ${CMAKE_SOURCE_DIR}/resources/GlobalConfig.ini
  ${CMAKE_SOURCE_DIR}/resources/QNLanguage_zhCN.ini)

function(vantry_lay_out_program_files target folder)
  set(outputs)
  foreach(file ${VANTRY_PROGRAM_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${folder}/${name}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${folder}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
