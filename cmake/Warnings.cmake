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
