list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AimController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LandingPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerControllerSteer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerControllerShot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LauncherScriptCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoPlayer.cpp)
list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HintButton.cpp)
