# Third-party libraries of the web build: static emscripten builds that scripts/web-deps.sh makes
# from Debian's source packages into TARNWICK_WEB_PREFIX. They are linked by path, with the same
# target names as the desktop build, because emscripten's -l flags would ask for its download-only
# ports instead.
set(TARNWICK_WEB_PREFIX "" CACHE PATH "Prefix of the emscripten builds of the libraries")
if(NOT EXISTS "${TARNWICK_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "no emscripten libraries in '${TARNWICK_WEB_PREFIX}': run scripts/web-deps.sh")
endif()

function(tw_web_library target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(_libs)
    foreach(_name IN LISTS ARGN)
        list(APPEND _libs "${TARNWICK_WEB_PREFIX}/lib/lib${_name}.a")
    endforeach()
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${TARNWICK_WEB_PREFIX}/include;${TARNWICK_WEB_PREFIX}/include/SDL2"
        INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

tw_web_library(PkgConfig::SDL2 SDL2)
tw_web_library(PkgConfig::SDL2_IMAGE SDL2_image SDL2)
tw_web_library(PkgConfig::SDL2_MIXER SDL2_mixer SDL2)
tw_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype z SDL2)
tw_web_library(PkgConfig::PLIST plist-2.0)
tw_web_library(PkgConfig::JSONCPP jsoncpp)
tw_web_library(ZLIB::ZLIB z)
# No threads in the page: the HTTP client runs the browser's asynchronous fetch instead.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
