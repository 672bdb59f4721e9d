list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorBoardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorLevelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorSceneTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorTestPlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorEndToEndTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorTextFitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorKeysTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorHostileFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorRateEndToEndTest.cpp)
