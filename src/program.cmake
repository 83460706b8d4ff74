# The program's own code: the window with its handlers and drawing state
# (unit1, whose definition unit1.ui is compiled in by uic), and the entry.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(unit1 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/unit1.h
  ${CMAKE_CURRENT_LIST_DIR}/unit1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit1.ui
  ${CMAKE_CURRENT_LIST_DIR}/unit1_testing.h
)
# -a: the handlers are bound by the definition's own connections, not by
# slot names.
set_target_properties(unit1 PROPERTIES AUTOMOC ON AUTOUIC ON AUTOUIC_OPTIONS "-a")
target_include_directories(unit1 PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(unit1 PUBLIC controls graphics Qt6::Widgets PRIVATE project_warnings)

add_executable(sketchpad ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
# sketchpad_resources (the icons, and app_icon.h) is defined later, in
# resources/; the name is resolved when the build is generated. Being
# an OBJECT library, its objects go straight into the program and the
# resource registers itself.
target_link_libraries(sketchpad PRIVATE unit1 sketchpad_resources project_warnings)
