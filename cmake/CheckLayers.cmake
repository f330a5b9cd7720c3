# The layer rule, checked on every build: dependencies point one way,
# game -> framework -> platform -> libraries. A file may include project
# headers only from its own layer or the layers below it.
#   cmake -DROOT=<source dir> [-DSTAMP=<file written on success>] -P CheckLayers.cmake
# Fails with one line per wrong-way include, naming the rule it breaks.

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: ROOT is not set")
endif()

# folder -> the project folders its files must not include
set(forbidden_platform framework game app examples)
set(forbidden_framework game app examples)
set(forbidden_game app examples)
set(forbidden_tests_platform framework game)
set(forbidden_tests_framework game)
set(forbidden_examples game app tests)

set(rules platform framework game tests/platform tests/framework examples)
set(violations "")
foreach(layer IN LISTS rules)
  string(REPLACE "/" "_" key ${layer})
  set(banned ${forbidden_${key}})
  list(JOIN banned "|" alternatives)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.inl ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      file(RELATIVE_PATH name ${ROOT} ${file})
      list(JOIN banned "/, " shown)
      string(APPEND violations "  ${name} includes ${header}: ${layer}/ may not include ${shown}/\n")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "layer rule broken (game -> framework -> platform -> libraries):\n${violations}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "layers checked\n")
endif()
