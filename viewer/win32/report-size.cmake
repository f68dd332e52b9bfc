# Prints the size of the built viewer stub beside its budget.
#   cmake -DFILE=<extractor.sys> -DBUDGET=<bytes> -P report-size.cmake
file(SIZE "${FILE}" size)
math(EXPR kib "(${size} + 1023) / 1024")
math(EXPR budget_kib "${BUDGET} / 1024")
if(size GREATER BUDGET)
  message(WARNING "extractor.sys: ${size} bytes (${kib} KiB), over its budget of ${budget_kib} KiB")
else()
  message(STATUS "extractor.sys: ${size} bytes (${kib} KiB of its ${budget_kib} KiB budget)")
endif()
