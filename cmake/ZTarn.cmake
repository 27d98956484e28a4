# ztarn_library(<target> [DEPS <targets>...])
# One library per folder: every .cpp of the folder (and its subfolders) is compiled in.
# A folder without sources yet becomes an interface library so the tree always configures.
function(ztarn_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ztarn_test(<name> DEPS <targets>... [GUI] [SCALE <factor>] [SCREENS <file>] [SOURCES <files>...])
# One GoogleTest executable from every .cpp of the current tests folder (and the SOURCES given).
# GUI tests run on Qt's offscreen platform so they need no display; with SCALE, Qt scales that
# platform by the factor (a high-density screen) and the tests' names start with "<name>.";
# SCREENS names the offscreen platform's screen configuration (a JSON file).
function(ztarn_test name)
  cmake_parse_arguments(ARG "GUI" "SCALE;SCREENS" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set(prefix "")
  if(ARG_GUI AND ARG_SCALE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    target_compile_definitions(${name} PRIVATE ZTARN_TEST_SCALE_FACTOR="${ARG_SCALE}")
    if(ARG_SCREENS)
      target_compile_definitions(${name} PRIVATE ZTARN_TEST_SCREENS="${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCREENS}")
    endif()
    set(prefix "${name}.")
  elseif(ARG_GUI)
    target_link_libraries(${name} PRIVATE ztarn_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE ztarn_test_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    ZTARN_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared"
    ZTARN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${prefix}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
