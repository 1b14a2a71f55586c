# velmora_add_library(<target> LIBS <targets...>)
# One static library per folder: every .cpp/.h directly in the calling folder (fakes/ excluded).
function(velmora_add_library target)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${L_LIBS})
endfunction()
