list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Prefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterSettingsManager.cpp)
