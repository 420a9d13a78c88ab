# The web platform (an emscripten toolchain): the third-party libraries come from
# FROSTELLA_WEB_LIBS, where tools/web/build has built them from Debian's sources. They are linked
# by path under the names the desktop build's package lookups give: emscripten's -lSDL2 (and its
# other "ports") would download its own copies at build time.
set(FROSTELLA_WEB_LIBS "" CACHE PATH "Prefix of the libraries built for the web (tools/web/build)")
option(FROSTELLA_WEB_THREADS "Web: worker threads (needs a cross-origin isolated page)" OFF)
if(NOT IS_DIRECTORY "${FROSTELLA_WEB_LIBS}/lib")
  message(FATAL_ERROR "FROSTELLA_WEB_LIBS (${FROSTELLA_WEB_LIBS}) holds no libraries: "
                      "build with tools/web/build")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FROSTELLA_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${FROSTELLA_WEB_LIBS}")

# Every object of the game is built for SIMD128 (Highway's WASM target) and, in the threaded
# variant, with shared memory.
add_compile_options(-msimd128)
if(FROSTELLA_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

function(frostella_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${FROSTELLA_WEB_LIBS}/lib/${file}")
  set(includes)
  foreach(dir ${ARGN})
    list(APPEND includes "${FROSTELLA_WEB_LIBS}/include${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()
frostella_web_library(PkgConfig::SDL2 libSDL2.a "" /SDL2)
frostella_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a "" /SDL2)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
frostella_web_library(PkgConfig::PIXMAN libpixman-1.a /pixman-1)
frostella_web_library(FrostellaWeb::zlib libz.a "")
frostella_web_library(PkgConfig::PNG libpng16.a /libpng16)
set_target_properties(PkgConfig::PNG PROPERTIES INTERFACE_LINK_LIBRARIES FrostellaWeb::zlib)
frostella_web_library(PkgConfig::HWY libhwy.a "")
