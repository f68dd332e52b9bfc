# Prints the size of the built viewer stub beside its budget (the most it may be) and its aim,
# when given.
#   cmake -DFILE=<extractor.sys> [-DBUDGET=<bytes> -DAIM=<bytes>] -P report-size.cmake
file(SIZE "${FILE}" size)
math(EXPR kib "(${size} + 1023) / 1024")
if(NOT BUDGET)
  message(STATUS "extractor.sys: ${size} bytes (${kib} KiB)")
  return()
endif()
math(EXPR budget_kib "${BUDGET} / 1024")
math(EXPR aim_kib "${AIM} / 1024")
if(size GREATER BUDGET)
  message(WARNING "extractor.sys: ${size} bytes (${kib} KiB), over its budget of ${budget_kib} KiB (aim ${aim_kib} KiB)")
elseif(size GREATER AIM)
  message(STATUS "extractor.sys: ${size} bytes (${kib} KiB), within its budget of ${budget_kib} KiB, above the aim of ${aim_kib} KiB")
else()
  message(STATUS "extractor.sys: ${size} bytes (${kib} KiB), within its budget of ${budget_kib} KiB and the aim of ${aim_kib} KiB")
endif()
