list(APPEND PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoreCheckpointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveListener.cpp)
