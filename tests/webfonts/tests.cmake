# The page's fonts are cut down to a list of characters: every one the game writes is on it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME WebFonts.EveryCharacterTheGameWritesIsKept
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_texts.py ${CMAKE_SOURCE_DIR})
endif()
