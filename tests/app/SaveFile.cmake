# --export-save and --import-save on real data directories: a first run's store and a full save
# come back the same through a file, and bad input is refused whole, naming the field.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${rc} PARENT_SCOPE)
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()
function(run_ok)
  run(${ARGN})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tenring ${ARGN}: status ${rc}\n${said}")
  endif()
endfunction()
function(expect_same_file a b)
  file(READ ${a} x)
  file(READ ${b} y)
  if(NOT x STREQUAL y)
    message(FATAL_ERROR "${a} and ${b} differ:\n${x}\n---\n${y}")
  endif()
endfunction()

# A first run's store, exported, imported into a fresh directory and exported again.
run_ok(--headless --frames 60 --data-dir ${WORK}/first --assets ${ASSETS})
run_ok(--export-save ${WORK}/first.json --data-dir ${WORK}/first)
file(READ ${WORK}/first.json first)
foreach(key CameraEnabled LightEnabled SoundEnabled VibrationEnabled)
  string(FIND "${first}" "\"${key}\": {\n    \"kind\": \"int\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "the first run's save file lacks ${key}:\n${first}")
  endif()
endforeach()
run_ok(--import-save ${WORK}/first.json --data-dir ${WORK}/copy)
run_ok(--export-save ${WORK}/copy.json --data-dir ${WORK}/copy)
expect_same_file(${WORK}/first.json ${WORK}/copy.json)

# A save with a record, quests and consent comes out exactly as it went in, and replaces what the
# directory held (the first run's settings).
run_ok(--import-save ${SAVE} --data-dir ${WORK}/copy)
run_ok(--export-save ${WORK}/full.json --data-dir ${WORK}/copy)
expect_same_file(${SAVE} ${WORK}/full.json)

# Each bad file: status 2, the one line naming the field, and the store as it was.
file(READ ${SAVE} good)
macro(bad name from to line)
  list(APPEND names "${name}")
  string(REPLACE "${from}" "${to}" text "${good}")
  if(text STREQUAL good)
    message(FATAL_ERROR "case '${name}': '${from}' is not in ${SAVE}")
  endif()
  list(APPEND texts "${text}")
  list(APPEND lines "${line}")
endmacro()
bad("not JSON" "\"coin\": 1250," "\"coin\": 1250" "bad.json: not JSON: parse error at line 42")
bad("a string for a number" "\"coin\": 1250" "\"coin\": \"1250\""
    "bad.json: data.record.coin: expected an integer from -2147483648 to 2147483647, found a string")
bad("a number past 32 bits" "\"coin\": 1250" "\"coin\": 2147483648"
    "bad.json: data.record.coin: expected an integer from -2147483648 to 2147483647, found 2147483648")
bad("a fraction" "\"coin\": 1250" "\"coin\": 12.5" "data.record.coin: expected an integer")
bad("a number for a flag" "\"isLock\": false" "\"isLock\": 0"
    "bad.json: data.record.itemLockList[0].isLock: expected true or false, found 0")
bad("a number for an identifier" "\"nameObjId\": \"camo1\"" "\"nameObjId\": 7"
    "bad.json: data.record.itemLockList[2].nameObjId: expected a string, found 7")
bad("an unknown key" "\"SoundEnabled\"" "\"MusicEnabled\""
    "bad.json: MusicEnabled: unknown key: not one the game saves")
bad("a key with a leading zero" "\"Quest_1\"" "\"Quest_01\"" "bad.json: Quest_01: unknown key")
bad("an unknown record field" "\"coin\": 1250" "\"coins\": 1250" "bad.json: data.record.coins: unknown key")
bad("a missing record field" "\"version\": 2,\n" "" "bad.json: data.record: lacks \"version\"")
bad("another kind" "\"kind\": \"int\",\n    \"value\": 1\n  },\n  \"QuestOccurance_1\""
    "\"kind\": \"string\",\n    \"value\": 1\n  },\n  \"QuestOccurance_1\""
    "bad.json: PrivacyPolicyAccepted.kind: expected \"int\", found \"string\"")
bad("a number for quest text" "\"value\": \"1||4||0||100||12||False\"" "\"value\": 3"
    "bad.json: Quest_0.value: expected a string, found 3")
bad("seven camouflages" "        0,\n        1\n      ]" "        1\n      ]"
    "bad.json: data.record.camoEquipList: expected a list of 8 integers, found 7")
bad("nine part sets" "\"partEquipLis\": [\n" "\"partEquipLis\": [\n{\"numEquipPart\": []},\n"
    "bad.json: data.record.partEquipLis: expected a list of 8 part sets, found 9")
bad("a fitted part that is no number" "            2,\n" "            \"2\",\n"
    "bad.json: data.record.partEquipLis[0].numEquipPart[0]: expected an integer")

list(LENGTH names n)
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  list(GET names ${i} name)
  list(GET texts ${i} text)
  list(GET lines ${i} line)
  file(WRITE ${WORK}/bad.json "${text}")
  execute_process(COMMAND ${EXE} --import-save bad.json --data-dir ${WORK}/copy WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${line}" at)
  if(NOT rc EQUAL 2 OR at LESS 0)
    message(FATAL_ERROR "case '${name}': status ${rc}, expected 2 and the line '${line}':\n${out}${err}")
  endif()
  string(REGEX MATCHALL "\n" newlines "${out}${err}")
  list(LENGTH newlines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "case '${name}': ${count} lines, expected one:\n${out}${err}")
  endif()
  run_ok(--export-save ${WORK}/after.json --data-dir ${WORK}/copy)
  expect_same_file(${SAVE} ${WORK}/after.json)
endforeach()

# A stored record that cannot be read is said to be so, and nothing is written in its place.
execute_process(COMMAND sqlite3 ${WORK}/copy/prefs.sqlite3 "UPDATE prefs SET value = 'AAEAAAD/////AQAAAAAAAAAL' WHERE key = 'data'"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 could not change the store: ${err}")
endif()
file(REMOVE ${WORK}/broken.json)
run(--export-save ${WORK}/broken.json --data-dir ${WORK}/copy)
string(FIND "${said}" "data: the stored progress record cannot be read: at byte" at)
if(NOT rc EQUAL 2 OR at LESS 0 OR EXISTS ${WORK}/broken.json)
  message(FATAL_ERROR "an unreadable record: status ${rc}, expected 2, the reason and no file:\n${said}")
endif()

# No store in the directory: nothing to export, and none is made.
run(--export-save ${WORK}/none.json --data-dir ${WORK}/empty)
if(NOT rc EQUAL 2 OR NOT said MATCHES "no saved game" OR EXISTS ${WORK}/empty/prefs.sqlite3)
  message(FATAL_ERROR "exporting from no store: status ${rc}\n${said}")
endif()

# With the policy accepted, a start goes through consent and the loading scene to the menu, and
# --quit-at ends the run on the menu's first frame that takes input, long before the default 600.
run_ok(--import-save ${SAVE} --data-dir ${WORK}/started)
run(--headless --quit-at menu --data-dir ${WORK}/started --assets ${ASSETS})
if(NOT rc EQUAL 0 OR NOT said MATCHES "tenring: ([0-9]+) frames[^\n]*scene 'menu'" OR NOT CMAKE_MATCH_1 LESS 300)
  message(FATAL_ERROR "--quit-at menu did not end on the menu:\n${said}")
endif()
