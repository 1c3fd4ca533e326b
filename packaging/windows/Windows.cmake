# The board as a Windows program: a GUI executable with the manifest, the icon group MAINICON and a
# version resource, beside it its pictures, translations and the faces it falls back on.
set(PB_WIN_ICON "" CACHE FILEPATH "The board's icon as a .ico with every size up to 256 (build.sh windows draws it)")
if(NOT PB_WIN_ICON)
  message(FATAL_ERROR "PB_WIN_ICON names no icon: build with ./build.sh windows, which draws it")
endif()
set(PB_WIN_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/picture-board.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/picture-board.rc.in ${CMAKE_BINARY_DIR}/picture-board.rc @ONLY)
target_sources(picture-board PRIVATE ${CMAKE_BINARY_DIR}/picture-board.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/picture-board.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PB_WIN_MANIFEST} ${PB_WIN_ICON})
set_target_properties(picture-board PROPERTIES WIN32_EXECUTABLE ON)

# The faces the board falls back on where a family is missing, from Debian's DejaVu.
set(PB_WIN_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_custom_command(TARGET picture-board POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:picture-board>/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PB_WIN_FONTS} $<TARGET_FILE_DIR:picture-board>/fonts/
  VERBATIM)
