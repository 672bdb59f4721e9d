list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemoScene.cpp)
# Authored content kept in its own files; those present are built.
foreach(part ColorTable GameSettings BoardTemplates LauncherTemplates UiTemplates HudFeedback ServiceTemplates BoardPreviewScene DumpSections PlayScenes VersusScene EditorScene Scenes PuzzleScene MenuScenes)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}.cpp)
    list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${part}.cpp)
  endif()
endforeach()
