list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VersusAttack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusCpu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusPads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusPause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusSetup.cpp)
