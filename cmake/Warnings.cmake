# Project-wide warning flags, applied to our own targets through this interface library.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(SKETCHPAD_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()
