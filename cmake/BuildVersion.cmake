# Writes OUTPUT, a source file defining bubble::VersionText(), from VERSION and the git
# commit of SOURCE_DIR. Runs at every build (cmake -P); the file only changes, and the
# binary only relinks, when the text does.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P BuildVersion.cmake
set(text "bubblecomb ${VERSION}")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE)
  # Only the source tree's own repository counts, not one that happens to contain it.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" src)
  endif()
  if(rc EQUAL 0 AND top STREQUAL src)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND commit)
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(changes)
        set(text "${text} (commit ${commit}, with local changes)")
      else()
        set(text "${text} (commit ${commit})")
      endif()
    endif()
  endif()
endif()
set(content "// Written by cmake/BuildVersion.cmake at build time.\n#include \"app/BuildVersion.h\"\n\nnamespace bubble {\n\nconst char* VersionText() { return \"${text}\"; }\n\n}  // namespace bubble\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
