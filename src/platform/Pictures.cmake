target_sources(zelmora_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp)
