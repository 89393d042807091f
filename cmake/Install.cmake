# `cmake --install BUILD --prefix DIR`: the game as a desktop installs it. The executable (from
# app/CMakeLists.txt) goes to DIR/bin; the authored assets and the sounds made at build time share
# one folder, DIR/share/tenring/assets, which an installed tenring finds beside its own bin/ folder
# (app/AssetLookup.h); a desktop entry and an icon go where desktops look for them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TENRING_INSTALL_ASSETS})
install(DIRECTORY ${TENRING_GENERATED_ASSETS}/ DESTINATION ${TENRING_INSTALL_ASSETS})
install(FILES ${CMAKE_SOURCE_DIR}/dist/tenring.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is rendered from a weapon model by dist/make_icon (the README says how).
install(FILES ${CMAKE_SOURCE_DIR}/dist/tenring.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
