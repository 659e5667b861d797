# cmake -DSOURCE_DIR=<tree> -P CheckIncludeRules.cmake
# Fails, listing every offending line, when a layer includes a layer above it:
#  - platform/ includes no game or toolkit code;
#  - the toolkit (world/, environment/, photomode/, ui/ at the root) includes no game code.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(game shell gameplay ads content app)
set(toolkit world environment photomode ui)
list(JOIN game "|" gameAlternatives)
list(JOIN toolkit "|" toolkitAlternatives)
# Each rule: a folder, then the top folders it must not include, as regex alternatives.
set(rules "platform:${gameAlternatives}|${toolkitAlternatives}")
foreach(folder ${toolkit})
  list(APPEND rules "${folder}:${gameAlternatives}")
endforeach()

set(violations "")
foreach(rule ${rules})
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.inl)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})/")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(STRIP "${line}" line)
      string(APPEND violations "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A layer includes code of a layer above it:${violations}")
endif()
message(STATUS "Include rules hold in ${SOURCE_DIR}")
