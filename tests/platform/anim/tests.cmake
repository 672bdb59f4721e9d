list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GradientCurveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemTest.cpp)
