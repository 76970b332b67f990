# Holds every source file's include lines to the layer order: a folder of
# src/ may include only its own headers and those of the layers below it.
# Run as: cmake -DSOURCE_ROOT=<dir holding the layer folders> -P check_layers.cmake
# Fails, naming each offending line, when a lower layer includes a higher one.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()
get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)

# Each layer and what it may include besides itself. A folder not listed
# here is an error too, so that a new folder gets its place in the order.
set(below_sys)
set(below_util     sys)
set(below_config   util sys)
set(below_term     util sys)
set(below_tv       term util sys)
set(below_tv/term  tv term util sys)
set(below_dos      term util sys)
set(below_core     tv config util sys)
set(below_help     core tv config util sys)
set(below_dialogs  help core tv config util sys)
set(below_print    dialogs help core tv config util sys)
set(below_editor   print dialogs help core tv config util sys)
set(below_run      core tv/term tv term config util sys)
set(below_options  dialogs help core tv config util sys)
set(below_assemble editor run print dialogs help core tv config util sys)
set(below_assistant editor print dialogs help core tv config util sys)
set(below_debug    assemble editor run print dialogs help core tv/term tv term config util sys)
set(below_shell    debug assistant assemble options editor run print dialogs help core tv/term tv term config util sys)
set(below_main.cpp shell debug assistant assemble options editor run print dialogs help core tv/term tv term config util sys)
set(layers sys util config term tv tv/term dos core help dialogs print editor run options assemble assistant debug shell main.cpp)

# The layer of a path relative to SOURCE_ROOT: its first folder, except that
# the framework's terminal back end (tv/term) stands above the framework.
function(layer_of path out)
  if(path MATCHES "^tv/term/")
    set(${out} "tv/term" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.cpp ${SOURCE_ROOT}/*.hpp)
set(faults "")
foreach(file ${files})
  layer_of("${file}" layer)
  if(NOT layer IN_LIST layers)
    string(APPEND faults "  ${file}: the folder '${layer}' has no place in the layer order\n")
    continue()
  endif()
  set(allowed ${layer} ${below_${layer}})
  file(STRINGS ${SOURCE_ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the file
    endif()
    layer_of("${header}" target)
    if(NOT target IN_LIST allowed)
      string(APPEND faults "  ${file}: includes \"${header}\" (${layer} may not use ${target})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layer order:\n${faults}")
endif()
