# Recorded games and every scene: dumps and screenshots against the stored ones.
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GoldenTest.cpp)
