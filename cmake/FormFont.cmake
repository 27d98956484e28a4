# ztarn_form_font(<target>)
# The font the forms are laid out for, Liberation Sans 2.x (SIL Open Font License), compiled into
# <target> as the Qt resource "form_font" under ":/fonts": its four faces and, beside them, the
# licence text. The files come from the installed Debian package fonts-liberation2 at build time
# (nothing of the font is kept in the source tree); the licence is installed with the program.
function(ztarn_form_font target)
  set(font_dir /usr/share/fonts/truetype/liberation2)
  set(licence /usr/share/doc/fonts-liberation2/copyright)
  set(faces LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-Italic.ttf
            LiberationSans-BoldItalic.ttf)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/form_font)
  set(entries "")
  foreach(face IN LISTS faces)
    find_file(ZTARN_FONT_${face} ${face} PATHS ${font_dir} NO_DEFAULT_PATH NO_CACHE)
    if(NOT ZTARN_FONT_${face})
      message(FATAL_ERROR "${font_dir}/${face} not found: install the Debian package fonts-liberation2")
    endif()
    # Copied whenever the package's file changes; stored uncompressed, so that the program reads
    # the font in place.
    configure_file(${ZTARN_FONT_${face}} ${out}/${face} COPYONLY)
    string(APPEND entries "    <file compression-algorithm=\"none\">${face}</file>\n")
  endforeach()
  if(NOT EXISTS ${licence})
    message(FATAL_ERROR "${licence} not found: install the Debian package fonts-liberation2")
  endif()
  configure_file(${licence} ${out}/LiberationSans-LICENSE.txt COPYONLY)
  string(APPEND entries "    <file>LiberationSans-LICENSE.txt</file>\n")
  file(CONFIGURE OUTPUT ${out}/form_font.qrc
       CONTENT "<RCC>\n  <qresource prefix=\"/fonts\">\n${entries}  </qresource>\n</RCC>\n")
  qt6_add_resources(resource_sources ${out}/form_font.qrc)
  target_sources(${target} PRIVATE ${resource_sources})

  include(GNUInstallDirs)
  install(FILES ${out}/LiberationSans-LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()
