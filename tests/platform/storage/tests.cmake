list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFoldersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreHostileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrashSafetyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveListenerTest.cpp)
