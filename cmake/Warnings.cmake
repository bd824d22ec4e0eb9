# Project-wide compile flags: warnings, optional -Werror and sanitizers.
add_compile_options(-Wall -Wextra)
if(TARNWICK_WERROR)
    add_compile_options(-Werror)
endif()
if(TARNWICK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# tw_add_warnings(target): hook for per-target extras.
function(tw_module_sources out dir)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
