# Helpers that turn one source folder into one library and one test folder into
# one test executable. Sources are globbed (non-recursive) so adding a file to a
# folder needs no CMake edit.

set(PRAVEX_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)

# pravex_module(<name> [GUI] [SHARED] DEPS <targets...>)
# Builds library pravex_<name> from the *.cpp/*.h of the current folder.
# GUI-free modules link QtCore only; GUI marks a widget module.
function(pravex_module name)
  cmake_parse_arguments(M "GUI;SHARED" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target pravex_${name})
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PRAVEX_SRC_ROOT} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${M_DEPS} Qt6::Core)
    return()
  endif()
  if(M_SHARED)
    add_library(${target} SHARED ${srcs})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  target_include_directories(${target} PUBLIC ${PRAVEX_SRC_ROOT} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${M_DEPS} Qt6::Core Threads::Threads)
  if(M_GUI)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::Gui)
  endif()
endfunction()

# pravex_test(<area> [GUI] LIBS <targets...> [TIMEOUT seconds])
# Builds test executable test_<area> from tests/<area>/*.cpp and registers its
# cases with CTest. The test main creates a QCoreApplication, or a QApplication
# with GUI; widget tests run on the offscreen platform.
function(pravex_test area)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(target test_${area})
  add_executable(${target} ${srcs})
  if(T_GUI)
    set(main_lib pravex_testmain_gui)
  else()
    set(main_lib pravex_testmain)
  endif()
  target_link_libraries(${target} PRIVATE ${T_LIBS} ${main_lib} GTest::gtest GTest::gmock pravex_testsupport)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${area}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT ${T_TIMEOUT} LABELS ${area})
endfunction()

# pravex_ship_folder(<folder> <target>)
# Copies the source tree's <folder> to bin/<folder> beside the executables and
# refreshes it whenever one of its files changes; <target> builds the copy.
function(pravex_ship_folder folder target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*)
  set(stamp ${CMAKE_BINARY_DIR}/bin/${folder}/.copied)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/bin/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Copying ${folder}/ to bin/${folder}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
