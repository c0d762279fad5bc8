# Zips the files of one folder into an archive, with entry names relative to that folder:
#   cmake -DSOURCE_DIR=<folder> -DOUTPUT=<archive> -P VantryZipFolder.cmake
# Templates kept as readable XML parts become workbooks this way. The archive is written
# beside its final name first and then renamed, so a half-written file never stands there.
if(NOT SOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "VantryZipFolder.cmake needs SOURCE_DIR and OUTPUT")
endif()
file(GLOB_RECURSE entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(SORT entries)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
set(partial ${OUTPUT}.partial)
file(REMOVE ${partial})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${partial} --format=zip --mtime=1980-01-01 -- ${entries}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot zip ${SOURCE_DIR}")
endif()
file(RENAME ${partial} ${OUTPUT})
