# The event-stream driver: actions and their binary and text forms, the
# driver that feeds them to the real window offscreen, and the checks and
# models of the controls that must hold after every action. Shared by the stream tests, the soak run, the
# fuzz target and the end-to-end benchmark; included from each of their
# directories, made once.
if(TARGET stream_driver)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
include(${CMAKE_CURRENT_LIST_DIR}/../support/support.cmake)

add_library(stream_driver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/action.h ${CMAKE_CURRENT_LIST_DIR}/action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/driver.h ${CMAKE_CURRENT_LIST_DIR}/driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checks.h ${CMAKE_CURRENT_LIST_DIR}/checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models.h ${CMAKE_CURRENT_LIST_DIR}/models.cpp
)
target_include_directories(stream_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(stream_driver PUBLIC unit1 qt_test_input Qt6::Widgets Qt6::Test PRIVATE project_warnings)
