list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FocusTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputFieldTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollRectTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayoutTest.cpp)
# The game font and its fallback.
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameFontTest.cpp)
