# A program bound to brandname.dll at load time does not start without it, and starts once the
# library lies beside it.
#   cmake -DEMULATOR=<wine runner> -DPROGRAM=<exe> -DLIBRARY=<brandname.dll> -DWORK_DIR=<dir> -P run-without-library.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${PROGRAM} DESTINATION ${WORK_DIR})
get_filename_component(name ${PROGRAM} NAME)

execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/${name} --gtest_list_tests
                RESULT_VARIABLE alone OUTPUT_VARIABLE aloneOutput ERROR_VARIABLE aloneErrors)
if(alone EQUAL 0 OR aloneOutput MATCHES "LibraryBrand")
  message(FATAL_ERROR "${name} started without brandname.dll (exit ${alone}):\n${aloneOutput}")
endif()

file(COPY ${LIBRARY} DESTINATION ${WORK_DIR})
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/${name} --gtest_list_tests
                RESULT_VARIABLE together OUTPUT_VARIABLE togetherOutput ERROR_VARIABLE togetherErrors)
if(NOT together EQUAL 0 OR NOT togetherOutput MATCHES "LibraryBrand")
  message(FATAL_ERROR "${name} did not start beside brandname.dll (exit ${together}):\n${togetherOutput}${togetherErrors}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "without brandname.dll: exit ${alone}; beside it: started")
