# Project-wide compile flags: warnings, optional -Werror and sanitizers.
add_compile_options(-Wall -Wextra)
# The stricter set holds for every target of the project's own, tests included. It is added once the
# whole tree is configured.
set(TW_STRICT_WARNINGS -Wshadow -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough)
function(_tw_strict_warnings dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_type ${_target} TYPE)
        if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${_target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${TW_STRICT_WARNINGS}>")
        endif()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_sub IN LISTS _subdirs)
        _tw_strict_warnings(${_sub})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tw_strict_warnings ${CMAKE_SOURCE_DIR})
if(TARNWICK_WERROR)
    add_compile_options(-Werror)
endif()
# GCC 12's optimiser reports the standard library's own code, inlined into ours, in optimised builds;
# these warnings are off for that compiler only (it warns on no line of ours):
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # "literal" + std::string and std::string::insert: a memcpy "may overlap" (GCC bug 105651).
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
    # std::vector<unsigned char>::insert of a char range: a memmove "into a region of size 0".
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overflow>)
    # std::vector<T>::push_back of a local struct inside a lambda: the copy "outside array bounds"
    # of a one-element array it invents (GCC bug 107852); AddressSanitizer checks the real bounds.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds>)
endif()
if(TARNWICK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
