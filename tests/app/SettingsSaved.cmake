# A run leaves the four settings in the player's store, readable with the sqlite3 command; a
# second game on the same data is refused.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${EXE} --headless --frames 60 --data-dir ${WORK} --assets ${ASSETS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tenring failed (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND sqlite3 ${WORK}/prefs.sqlite3 "SELECT key || '=' || value FROM prefs ORDER BY key"
                RESULT_VARIABLE rc OUTPUT_VARIABLE rows ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 could not read the store: ${err}")
endif()
foreach(expected "CameraEnabled=0" "LightEnabled=1" "SoundEnabled=1" "VibrationEnabled=1")
  if(NOT rows MATCHES "${expected}")
    message(FATAL_ERROR "the store lacks ${expected}; it holds:\n${rows}")
  endif()
endforeach()

# Hold the store's lock from a first game (a long headless run), then start a second one once the
# first has the lock file open, however slowly it starts (looking does not touch the lock).
execute_process(COMMAND sh -c "${EXE} --headless --frames 100000000 --fixed-dt 0.001 --data-dir ${WORK} --assets ${ASSETS} >/dev/null 2>&1 & pid=$!; \
  n=0; until ls -l /proc/$pid/fd 2>/dev/null | grep -q prefs.sqlite3.lock; do n=$((n+1)); [ $n -gt 600 ] && break; sleep 0.1; done; sleep 0.2; \
  ${EXE} --headless --frames 1 --data-dir ${WORK} --assets ${ASSETS}; status=$?; kill $pid; wait $pid 2>/dev/null; exit $status"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "already running")
  message(FATAL_ERROR "a second game on the same data was not refused (${rc}):\n${out}${err}")
endif()
