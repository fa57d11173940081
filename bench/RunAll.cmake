# Runs every benchmark program of run_benchmarks, each to its end whatever the ones before it
# found, and fails after the last when any failed (a benchmark failed, a target missed), naming
# them: one miss never leaves the programs after it unmeasured.
#
#   cmake -DPROGRAMS=<program>,<program>... -DPLAY=<the play benchmark>
#         -DBALLS=<the ball field benchmark> -P RunAll.cmake
#
# The play benchmark runs three times over, its repetitions interleaved with each other's
# (LevelPlay.cpp), and picks its video driver itself; the others draw to SDL's dummy driver.
# Its ratios (the Direct3D stand-in over SDL, the chosen redraw over drawing everything) are
# judged by the instructions of the passes they compare, which no load of the machine moves:
# each of those benchmarks runs again under callgrind for 100 passes, counting the timed
# passes alone. Without valgrind the play benchmark judges them by processor time itself.
# The heap of balls that pass through each other (BallField.cpp) is held to a number of
# instructions a tick the same way: the first kHeapTicks of its ticks under callgrind.
# Run from the build folder.
string(REPLACE "," ";" programs "${PROGRAMS}")
set(ENV{SDL_AUDIODRIVER} dummy)
find_program(VALGRIND valgrind)
if(VALGRIND)
  set(ENV{BB_BENCH_RATIOS_BY} instructions)
endif()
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

# The instructions of one benchmark's timed passes (those of the functions toggle matches),
# `passes` of them; 0 when not counted.
function(count_instructions program toggle benchmark passes out)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/callgrind.${out}")
  file(REMOVE "${file}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env BB_BENCH_PASSES=${passes} "${VALGRIND}"
                          --tool=callgrind "--callgrind-out-file=${file}" --collect-atstart=no
                          "--toggle-collect=${toggle}" "${program}" "--benchmark_filter=^${benchmark}"
                  OUTPUT_QUIET ERROR_QUIET)
  # Its exit status is not asked: under callgrind every pass misses its time (the run
  # before, not this one, judges those and the benchmarks' errors).
  set(count 0)
  if(EXISTS "${file}")
    file(STRINGS "${file}" totals REGEX "^totals: [0-9]+")
    string(REGEX REPLACE "^totals: ([0-9]+).*" "\\1" count "${totals}")
  endif()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# Judges a / b, in thousandths, against the most allowed; names the miss.
function(judge what a b most)
  if(a EQUAL 0 OR b EQUAL 0)
    message("${what}: not counted")
    list(APPEND failed "${what}: not counted")
  else()
    math(EXPR ratio "${a} * 1000 / ${b}")
    message("${what}: ${ratio} thousandths (${a} / ${b} instructions, at most ${most})")
    if(ratio GREATER most)
      list(APPEND failed "${what} ${ratio} thousandths")
    endif()
  endif()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

if(VALGRIND AND PLAY)
  message("== ${PLAY}: the ratios by instructions (callgrind, 100 passes each)")
  foreach(level FallingGold BusiestLevel)
    foreach(way SDL Direct3D SDLFullRedraw Direct3DFullRedraw)
      count_instructions("${PLAY}" "*TimedPass*" "BM_${level}${way}/" 100 ${way})
    endforeach()
    judge("${level}: the Direct3D stand-in over the SDL backend" ${Direct3D} ${SDL} 1500)
    # The chosen redraw never costs more than drawing everything, but for its estimate.
    judge("${level}, SDL: the chosen redraw over drawing everything" ${SDL} ${SDLFullRedraw} 1020)
    judge("${level}, Direct3D stand-in: the chosen redraw over drawing everything" ${Direct3D}
          ${Direct3DFullRedraw} 1020)
  endforeach()
endif()

# The heap's first ticks are its costliest (every two balls touch), and the same ones in every
# run: its instructions a tick over those, against the most allowed. A world that snaps only
# the contacts that push takes about 62 million; one that snapped every contact, 680 million.
set(kHeapTicks 20)
set(kHeapTickInstructions 150000000)
if(VALGRIND AND BALLS)
  message("== ${BALLS}: the heap of balls passing through each other, by instructions "
          "(callgrind, ${kHeapTicks} ticks)")
  count_instructions("${BALLS}" "*HeapTimedTick*" "BM_BallHeapTick/64/" ${kHeapTicks} heap)
  if(heap EQUAL 0)
    list(APPEND failed "BM_BallHeapTick/64: not counted")
  else()
    math(EXPR perTick "${heap} / ${kHeapTicks}")
    message("BM_BallHeapTick/64: ${perTick} instructions a tick (at most ${kHeapTickInstructions})")
    if(perTick GREATER kHeapTickInstructions)
      list(APPEND failed "BM_BallHeapTick/64 ${perTick} instructions a tick")
    endif()
  endif()
endif()

if(failed)
  list(JOIN failed ", " names)
  message(FATAL_ERROR "run_benchmarks: failed or missed a target: ${names}")
endif()
message("run_benchmarks: every program met its targets")
