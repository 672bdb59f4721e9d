list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFlowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayFileFlowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameOverlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AimAfterSleepTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FullscreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostileInputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchCounterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonkeyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeelTest.cpp)
# The preference store and the files a run writes, against hostile targets.
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriteTargetsTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StarsAndHintTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/VersusRunTest.cpp)
