# Run by cpack on its staging tree: every manual page becomes PAGE.gz, as
# Debian keeps them (gzip -n: no time stamp, the same bytes each build).
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man[1-9]/*.[1-9])
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9 -n ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
