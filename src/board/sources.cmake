list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Bubble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBaseFlight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBaseLauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBaseMatching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBasePressure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPooler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectShaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterBaseEditMode.cpp)
