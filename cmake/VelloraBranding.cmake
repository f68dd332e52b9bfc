# vellora_check_brand_ordinals(<target> imports|exports)
# After each link of a Windows program (imports) or of brandname.dll (exports), checks with
# objdump that the brand library's functions go by ordinal 1, 2 and 4 only; the build fails
# otherwise. Works for every Windows build, also the release, which no test runs.
function(vellora_check_brand_ordinals target mode)
  if(NOT WIN32)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}> -DMODE=${mode}
            -P ${PROJECT_SOURCE_DIR}/cmake/check-brand-ordinals.cmake
    VERBATIM)
endfunction()
