# The browser build (the emscripten preset; ./web.sh builds the libraries it finds).
#
# Exceptions are off by default in emscripten, where a throw would abort: the game catches
# its file and scene errors, so they are on, in compiling and in linking.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The static builds export only their -static targets.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
