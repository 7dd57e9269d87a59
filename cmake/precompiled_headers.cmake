# quorvel_precompile_targets_in(DIR HEADER OWNER): OWNER compiles HEADER once, and every
# other library and executable defined in DIR and below it reuses that precompiled header,
# so a new target gets it without asking and the toolkit's headers are compiled once per
# group instead of once per target. Every target shares the project's global flags, which
# is what lets the compiler accept one precompiled header for all of them.
function(quorvel_precompile_targets_in dir header owner)
    if(NOT TARGET ${owner})
        message(FATAL_ERROR "No target ${owner} to own the precompiled header ${header}")
    endif()
    get_target_property(owner_header ${owner} PRECOMPILE_HEADERS)
    if(NOT owner_header)
        target_precompile_headers(${owner} PRIVATE ${header})
        target_include_directories(${owner} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT target STREQUAL owner AND type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
            target_precompile_headers(${target} REUSE_FROM ${owner})
            target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        quorvel_precompile_targets_in(${subdirectory} ${header} ${owner})
    endforeach()
endfunction()
