list(APPEND PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnimationClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Motion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp)
