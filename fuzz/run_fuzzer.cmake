# Runs one fuzz target for the ctest "fuzz" tests:
#   cmake -DFUZZER=<binary> -DWORK=<folder> -DCORPORA=<a|b|...>
#         -DOPTIONS=<-flag=value|...> -P run_fuzzer.cmake
# The seed, regression and example folders are read only: new inputs go to
# a fresh corpus under WORK, and a crashing input is saved there as well.
foreach(variable FUZZER WORK CORPORA OPTIONS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "|" ";" corpora "${CORPORA}")
string(REPLACE "|" ";" options "${OPTIONS}")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)

execute_process(
  COMMAND ${FUZZER} ${options} -timeout=60 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${corpora}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-*
       ${WORK}/oom-* ${WORK}/slow-unit-*)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input: ${artifacts}\n"
                      "Reproduce with: ${FUZZER} <input>")
endif()
