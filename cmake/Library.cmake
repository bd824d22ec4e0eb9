# For integrators: `cmake --install BUILD --prefix DIR --component Development` installs libtarnwick,
# the engine and its backends (static unless TARNWICK_SHARED), every header under include/tarnwick
# (included as in the tree: "shell/AppDelegate.h", "engine/director/Director.h") and the CMake
# package, so that an application does
#   find_package(Tarnwick REQUIRED)
#   target_link_libraries(app PRIVATE Tarnwick::game)   # the game with the engine and its backends
# Tarnwick::engine and Tarnwick::backends are there for a host that runs the engine alone. The
# same names are ALIAS targets in this tree.
include(CMakePackageConfigHelpers)
set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)

# A sanitizer build's libraries need the sanitizers' runtime in whatever links them.
if(TARNWICK_SANITIZE)
    target_link_options(tw_engine INTERFACE
        $<INSTALL_INTERFACE:-fsanitize=address,undefined,float-cast-overflow>)
endif()

# Shared libraries carry the major version in their soname (libtarnwick.so.1).
set_target_properties(tw_engine tw_backend tarnwick_game PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS tw_engine tw_backend tarnwick_game EXPORT TarnwickTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick/engine
        COMPONENT Development FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick
        COMPONENT Development FILES_MATCHING PATTERN "*.h")
install(EXPORT TarnwickTargets NAMESPACE Tarnwick:: DESTINATION ${_cmake_dir} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarnwickConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TarnwickConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarnwickConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarnwickConfig.cmake ${PROJECT_BINARY_DIR}/TarnwickConfigVersion.cmake
        DESTINATION ${_cmake_dir} COMPONENT Development)

# A shared build's program finds the libraries installed beside it.
if(TARNWICK_SHARED)
    file(RELATIVE_PATH _lib_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
         ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(tarnwick PROPERTIES INSTALL_RPATH "$ORIGIN/${_lib_from_bin}")
endif()
