list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DamageDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LetterboxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteLoaderTest.cpp)
