list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Bubble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPooler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectShaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utilss.cpp)
