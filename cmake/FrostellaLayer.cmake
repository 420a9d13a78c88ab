# frostella_layer(<library> <folder> [RECURSIVE] [LINKS <library>...])
#
# One folder, one static library: the .cpp files of <folder> (and of its subfolders when
# RECURSIVE), linked PUBLIC to the layers below it named in LINKS.
#
# Includes are written from the repository root ("state/GameState.h"), but the repository root
# is never an include directory. Each library gets an include root of its own,
# build/include/<library>, that holds only <folder>'s headers (symbolic links to them; without
# RECURSIVE not those of subfolders, which are libraries of their own). A library sees its own
# root and, through LINKS, the roots of the layers below it: including a header of a layer it
# does not link fails to compile ("No such file or directory").
function(frostella_layer name folder)
  cmake_parse_arguments(L "RECURSIVE" "" "LINKS" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  if(L_RECURSIVE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${src} ${root}/${folder} SYMBOLIC)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${src}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${src}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(h ${headers})
      get_filename_component(n ${h} NAME)
      file(CREATE_LINK ${h} ${root}/${folder}/${n} SYMBOLIC)
    endforeach()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  set_property(GLOBAL APPEND PROPERTY FROSTELLA_LAYER_FOLDERS ${folder})
endfunction()

# Fails the configure when a .cpp below one of <folders> belongs to no layer library (a file
# merged into a folder that is no longer a library of its own would otherwise not be built).
function(frostella_check_layers)
  get_property(owned GLOBAL PROPERTY FROSTELLA_LAYER_FOLDERS)
  foreach(top ${ARGN})
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${top}/*.cpp)
    foreach(f ${all})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
      get_filename_component(dir ${rel} DIRECTORY)
      if(NOT dir IN_LIST owned)
        message(FATAL_ERROR "${rel} is in ${dir}/, which is no layer library: move it into one "
                            "(see game/CMakeLists.txt)")
      endif()
    endforeach()
  endforeach()
endfunction()
