# cmake -DCOMPILER=... -DSUBSYSTEMS=a;b -DSOURCE_ROOT=... -DDIRS=... -DPROBE=... -P compile_probes.cmake
# Compiles the probe once per pure subsystem with exactly the include directories its target uses.
set(failed "")
foreach(sub ${SUBSYSTEMS})
  file(READ ${DIRS}/include-dirs-${sub}.txt dirs)
  set(flags "")
  foreach(dir ${dirs})
    list(APPEND flags -I${dir})
  endforeach()
  file(GLOB headers RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/media/${sub}/*.h)
  list(GET headers 0 own)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -x c++ ${flags} "-DOWN_HEADER=\"${own}\"" ${PROBE}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message("media/${sub}: ${errors}")
    list(APPEND failed ${sub})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "pure subsystems that see the layers above them: ${failed}")
endif()
