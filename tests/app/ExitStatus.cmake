# Bad input ends tenring with status 2 and a clear line, never a crash.
function(expect_status code expected_text)
  execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "tenring ${ARGN}: status ${rc}, expected ${code}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "tenring ${ARGN}: output lacks '${expected_text}':\n${out}${err}")
  endif()
endfunction()

expect_status(0 "Usage" --help)
expect_status(0 "tenring [0-9]" --version)
expect_status(2 "argument was not expected: --bogus" --bogus)
expect_status(2 "--frames" --frames -3)
expect_status(2 "--weapon" --weapon 8)
expect_status(2 "--policy-url expects an http:// or https:// address, not 'file:///etc/passwd'" --policy-url file:///etc/passwd)
expect_status(2 "--policy-url" --policy-url ftp://127.0.0.1/en.html)
expect_status(2 "--lang" --lang de)
# The values that once crashed or slipped through; each is refused before anything loads.
expect_status(2 "^tenring: error: --fixed-dt expects a frame time in seconds from 0.0001 to 0.1, not 'nan'\n$"
              --fixed-dt nan)
expect_status(2 "--fixed-dt expects a frame time in seconds from 0.0001 to 0.1, not '1000'" --fixed-dt 1000)
expect_status(2 "^tenring: error: --scene expects a scene of scenes/build.json [(][a-z0-9_, ]+[)] or a build index from 0 to [0-9]+, not '99999999999'\n$"
              --headless --frames 1 --scene 99999999999 --assets ${ASSETS} --data-dir ${WORK}/scene)
expect_status(2 "^tenring: error: --quit-at expects a scene of scenes/build.json [(][a-z0-9_, ]+[)] or a build index from 0 to [0-9]+, not 'nowhere'\n$"
              --headless --frames 1 --quit-at nowhere --assets ${ASSETS} --data-dir ${WORK}/scene)
expect_status(2 "asset folder not found" --assets ${WORK}/nowhere)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/scenes ${WORK}/templates)
file(WRITE ${WORK}/scenes/build.json [[{"scenes": ["scenes/a.json"]}]])
set(scene_cases
    [[{"objects": [{"name": "X",,}]}]] "scenes/a.json: byte 27"
    [[{"objects": [{"name": "X", "components": [{"type": "Nope"}]}]}]] "unknown component type 'Nope'"
    [[{"objects": [{"name": "X", "components": [{"type": "Spinner", "fields": {"speed": 1}}]}]}]] "'X' components.0. Spinner: unknown field 'speed'"
    [[{"objects": [{"name": "X", "components": [{"type": "Spawner", "fields": {"prefab": "templates/t.json"}}]}]}]] "templates/t.json: byte"
)
file(WRITE ${WORK}/templates/t.json "{ not json")
list(LENGTH scene_cases n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET scene_cases ${i} scene)
  list(GET scene_cases ${j} text)
  file(WRITE ${WORK}/scenes/a.json "${scene}")
  expect_status(2 "${text}" --headless --frames 1 --assets ${WORK} --data-dir ${WORK}/data)
endforeach()
file(WRITE ${WORK}/scenes/build.json [[{"scenes": 3}]])
expect_status(2 "build.json: expected an object" --headless --frames 1 --assets ${WORK} --data-dir ${WORK}/data)
