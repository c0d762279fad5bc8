# Precompiled headers. Most window sources and test sources spend more time parsing the Qt
# and GoogleTest headers than compiling their own code, so three small owner targets each
# precompile one header set and every library and program of the same kind reuses it:
#   window libraries and programs (they link Qt Widgets)  -> Qt Widgets headers
#   window test programs (they link Qt Test)               -> those, GoogleTest and Qt Test
#   the other test programs (they link GoogleTest)         -> GoogleTest and the standard library
# Qt-free libraries get none, so a Qt header never reaches them. The kind of a target is read
# from what it links, so libraries that move or join keep their headers.
#
# A reused header is valid where the compile flags match; GCC accepts a target's extra
# definitions that the headers do not test (Qt's QT_<MODULE>_LIB, the tests' paths), clang
# does not, so only GCC builds use them. ccache does not cache a source compiled over a
# precompiled header unless its sloppiness is set for it; a ccache build gains more from its
# cache, so it goes without.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

# The test headers' owners link GoogleTest as the test programs do (its compile definitions
# shape its headers), so its targets must be seen from here.
if(VANTRY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()

set(VANTRY_PCH_STD_HEADERS <algorithm> <filesystem> <functional> <map> <memory> <string>
  <vector>)
set(VANTRY_PCH_QT_HEADERS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QEvent>
  <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QString> <QStyle>
  <QTimer> <QToolButton> <QTreeView> <QTreeWidget> <QUrl> <QVBoxLayout> <QWidget>)
set(VANTRY_PCH_TEST_HEADERS <gtest/gtest.h>)
set(VANTRY_PCH_QT_TEST_HEADERS <QSignalSpy> <QTest>)

# An owner: an object library of one empty source whose only product is the header.
function(vantry_add_pch_owner name)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Carries the precompiled header that other targets reuse.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# Whether target links (directly or through the project's libraries) the library wanted.
function(vantry_links target wanted out_var)
  set(result FALSE)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(result TRUE)
      break()
    endif()
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface})
      if(NOT link MATCHES "NOTFOUND$")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Every target defined under a folder, in its subfolders too.
function(vantry_targets_under folder out_var)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    vantry_targets_under(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ library and program of the build the precompiled header of its kind; called
# once, after every folder has defined its targets.
function(vantry_precompile_headers)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  vantry_add_pch_owner(vantry_pch_qt Qt6::Widgets)
  target_precompile_headers(vantry_pch_qt PRIVATE ${VANTRY_PCH_STD_HEADERS}
    ${VANTRY_PCH_QT_HEADERS})
  set(owners vantry_pch_qt)
  if(VANTRY_BUILD_TESTS)
    # Compiled as the test programs are: position-independent executable code (a header
    # precompiled with -fPIC is refused there). Qt's targets ask for -fPIC everywhere.
    vantry_add_pch_owner(vantry_pch_test GTest::gtest)
    set_target_properties(vantry_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(vantry_pch_test PRIVATE -fPIE)
    target_precompile_headers(vantry_pch_test PRIVATE ${VANTRY_PCH_STD_HEADERS}
      ${VANTRY_PCH_TEST_HEADERS})
    vantry_add_pch_owner(vantry_pch_qt_test Qt6::Widgets Qt6::Test GTest::gtest)
    target_precompile_headers(vantry_pch_qt_test PRIVATE ${VANTRY_PCH_STD_HEADERS}
      ${VANTRY_PCH_QT_HEADERS} ${VANTRY_PCH_TEST_HEADERS} ${VANTRY_PCH_QT_TEST_HEADERS})
    list(APPEND owners vantry_pch_test vantry_pch_qt_test)
  endif()
  vantry_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target IN_LIST owners OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    vantry_links(${target} Qt6::Widgets qt)
    vantry_links(${target} GTest::gtest gtest)
    if(qt AND gtest AND TARGET vantry_pch_qt_test)
      vantry_links(${target} Qt6::Test qt_test)
      if(qt_test)
        target_precompile_headers(${target} REUSE_FROM vantry_pch_qt_test)
      endif()
    elseif(qt AND NOT gtest)
      target_precompile_headers(${target} REUSE_FROM vantry_pch_qt)
    elseif(gtest AND type STREQUAL "EXECUTABLE" AND TARGET vantry_pch_test)
      target_precompile_headers(${target} REUSE_FROM vantry_pch_test)
    endif()
  endforeach()
endfunction()
