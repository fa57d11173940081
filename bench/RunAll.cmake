# Runs every benchmark program of run_benchmarks, each to its end whatever the ones before it
# found, and fails after the last when any failed (a benchmark failed, a target missed), naming
# them: one miss never leaves the programs after it unmeasured.
#
#   cmake -DPROGRAMS=<program>,<program>... -DPLAY=<the play benchmark> -P RunAll.cmake
#
# The play benchmark runs three times over, its repetitions interleaved with each other's and
# its figures their median (LevelPlay.cpp), and picks its video driver itself; the others
# draw to SDL's dummy driver. Run from the build folder.
string(REPLACE "," ";" programs "${PROGRAMS}")
set(ENV{SDL_AUDIODRIVER} dummy)
set(failed "")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  message("== ${name}")
  if(program STREQUAL PLAY)
    execute_process(COMMAND "${program}" --benchmark_repetitions=3
                            --benchmark_enable_random_interleaving=true RESULT_VARIABLE rc)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy "${program}"
                    RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    list(APPEND failed "${name} (${rc})")
  endif()
endforeach()
if(failed)
  list(JOIN failed ", " names)
  message(FATAL_ERROR "run_benchmarks: failed or missed a target: ${names}")
endif()
message("run_benchmarks: every program met its targets")
