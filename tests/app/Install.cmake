# `cmake --install` into an empty folder gives a game that runs without flags, finds its assets
# through its own path however it is started, and logs under XDG_STATE_HOME.
#   cmake -DBUILD=... -DSOURCE=... -DWORK=... -P Install.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_QUIET
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${err}")
endif()
foreach(f bin/tenring share/tenring/assets/scenes/build.json share/tenring/assets/templates/error_panel.json
          share/tenring/assets/sound/click.wav share/applications/tenring.desktop
          share/icons/hicolor/256x256/apps/tenring.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "cmake --install left out ${f}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/tenring.desktop RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
  endif()
else()
  message(WARNING "desktop-file-validate not found (desktop-file-utils): the desktop entry is not checked")
endif()

# Runs the game headless from an unrelated folder, with no asset flag or variable, and checks which
# asset folder its log file says it used.
function(expect_assets name expected)
  set(state ${WORK}/state-${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TENRING_ASSETS XDG_STATE_HOME=${state} ${ARGN}
                          --headless --frames 3 --data-dir ${WORK}/data-${name}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: status ${rc}\n${out}${err}")
  endif()
  file(READ ${state}/tenring/tenring.log log)
  string(FIND "${log}" "assets from ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the log does not say 'assets from ${expected}':\n${log}")
  endif()
endfunction()

expect_assets(installed ${prefix}/share/tenring/assets ${prefix}/bin/tenring)
# Through a symlink on PATH: the link's folder holds no assets, the real file's install does.
file(MAKE_DIRECTORY ${WORK}/path)
file(CREATE_LINK ${prefix}/bin/tenring ${WORK}/path/tenring SYMBOLIC)
expect_assets(symlink ${prefix}/share/tenring/assets sh -c "PATH='${WORK}/path' exec tenring \"$@\"" tenring)
# A copy of the build's binary, away from any build or install folder: the source tree it came from.
file(COPY ${BUILD}/app/tenring DESTINATION ${WORK}/copy)
expect_assets(copied ${SOURCE}/assets ${WORK}/copy/tenring)
