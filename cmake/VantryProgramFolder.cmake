# Copies the files that lie beside the programs into a program folder.
set(VANTRY_PROGRAM_FILES
  ${CMAKE_SOURCE_DIR}/resources/GlobalConfig.ini
  ${CMAKE_SOURCE_DIR}/resources/QNLanguage_zhCN.ini)
# The help page that the help command opens.
list(APPEND VANTRY_PROGRAM_FILES ${CMAKE_SOURCE_DIR}/resources/help/Vantry.html)
set(VANTRY_TEMPLATE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/templates)
set(VANTRY_ZIP_FOLDER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VantryZipFolder.cmake)

# The program folder's Templates/: a plain file of resources/templates is copied, a folder
# there (named like the workbook, "X.xlsx/") holds a workbook's XML parts and is zipped.
function(vantry_template_outputs folder out_var)
  set(outputs)
  file(GLOB items LIST_DIRECTORIES true CONFIGURE_DEPENDS ${VANTRY_TEMPLATE_SOURCE_DIR}/*)
  foreach(item ${items})
    get_filename_component(name ${item} NAME)
    set(output ${folder}/Templates/${name})
    if(IS_DIRECTORY ${item})
      file(GLOB_RECURSE parts CONFIGURE_DEPENDS ${item}/*)
      add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${item} -DOUTPUT=${output}
                -P ${VANTRY_ZIP_FOLDER_SCRIPT}
        DEPENDS ${parts} ${VANTRY_ZIP_FOLDER_SCRIPT} VERBATIM)
    else()
      add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/Templates
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${item} ${output}
        DEPENDS ${item} VERBATIM)
    endif()
    list(APPEND outputs ${output})
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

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
  vantry_template_outputs(${folder} templates)
  add_custom_target(${target} ALL DEPENDS ${outputs} ${templates})
endfunction()
