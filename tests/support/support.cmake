# What every program that drives the window in tests needs, GoogleTest or
# not: its application object, mouse input on one clock, and where a list's
# rows and scroll bar parts stand. Used by the Qt test programs and by the
# stream driver (tests/stream/driver.cmake), which the fuzz target and the
# end-to-end benchmark include from their own directories; made once.
if(TARGET qt_test_input)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(qt_test_input STATIC
  ${CMAKE_CURRENT_LIST_DIR}/test_application.h ${CMAKE_CURRENT_LIST_DIR}/test_application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mouse_driver.h ${CMAKE_CURRENT_LIST_DIR}/mouse_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_parts.h ${CMAKE_CURRENT_LIST_DIR}/control_parts.cpp
)
target_include_directories(qt_test_input PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qt_test_input PUBLIC Qt6::Widgets Qt6::Test PRIVATE project_warnings)
