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

# What the installer and the zip hold: the program with its pictures, translations (po/, into locale\)
# and faces, and the papers that go with them.
install(TARGETS picture-board RUNTIME DESTINATION . COMPONENT board)
install(DIRECTORY ${CMAKE_BINARY_DIR}/images/ DESTINATION images COMPONENT board)
install(FILES ${PB_WIN_FONTS} DESTINATION fonts COMPONENT board)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION fonts RENAME COPYRIGHT-DejaVu.txt COMPONENT board)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT board)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME COPYRIGHT.txt COMPONENT board)
# The libraries' papers (tools/windows/licences.sh writes them before the build).
install(DIRECTORY ${CMAKE_BINARY_DIR}/licences/ DESTINATION licences COMPONENT board)

# The installer: 64-bit, for the user who runs it, without an administrator (a teacher on a school
# account), into %LOCALAPPDATA%\Programs, with a Start-menu entry and an uninstaller; /S installs
# silently. CPack's own NSIS template, made 64-bit and per-user: its markers are checked, so that a
# CMake whose template differs stops the build instead of making an installer that asks for an
# administrator.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
foreach(marker "RequestExecutionLevel admin" "SetShellVarContext all")
  string(FIND "${nsis_template}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "CMake's NSIS template has no \"${marker}\" to make per-user")
  endif()
endforeach()
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" nsis_template "${nsis_template}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" nsis_template "${nsis_template}")
# The 64-bit stubs, right after the first line (a comment behind the byte-order mark).
string(FIND "${nsis_template}" "\n" first_line_end)
math(EXPR first_line_end "${first_line_end} + 1")
string(SUBSTRING "${nsis_template}" 0 ${first_line_end} head)
string(SUBSTRING "${nsis_template}" ${first_line_end} -1 tail)
set(nsis_template "${head}Target amd64-unicode\n${tail}")
file(WRITE ${CMAKE_BINARY_DIR}/nsis/NSIS.template.in "${nsis_template}")
set(CPACK_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME picture-board)
set(CPACK_PACKAGE_VENDOR "VOLP ET")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME picture-board-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Picture Board")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY PictureBoard)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_INSTALL_ROOT "\$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_DISPLAY_NAME "Picture Board")
set(CPACK_NSIS_PACKAGE_NAME "Picture Board")
set(CPACK_NSIS_MENU_LINKS picture-board.exe "Picture Board")
set(CPACK_NSIS_MUI_ICON ${PB_WIN_ICON})
set(CPACK_NSIS_MUI_UNIICON ${PB_WIN_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME picture-board.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.volp-et.example/picture-board/")
# The zip runs from a USB stick: everything in one folder of its own.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
