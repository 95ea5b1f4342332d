# The Debian package: `cpack -G DEB` in the build folder makes dashview_VERSION_ARCH.deb.
# Library dependencies come from dpkg-shlibdeps; Depends adds what is loaded at run time
# only (Qt's plug-ins for SVG artwork, TIFF captures and TLS).

set(DASHVIEW_MAINTAINER "dashview maintainers <maintainers@users.noreply.c-seed-dd0d0fa4.example>")
set(DASHVIEW_DOC_DIR share/doc/dashview)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/dashview.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${DASHVIEW_DOC_DIR})

# Debian wants these compressed, without a time stamp in the gzip header.
foreach(doc changelog dashview.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc} VERBATIM)
endforeach()
add_custom_target(dashview_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/dashview.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${DASHVIEW_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/dashview.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dashview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DASHVIEW_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for two-camera dash-camera recordings")
set(CPACK_PACKAGE_DESCRIPTION "dashview lists the recordings of a dash camera's memory card by type (event,
normal, parking) and plays them with the front or the rear camera, the speed,
the GPS position on a map and the three-axis G-sensor graph in step with the
picture. It edits the camera's setup.cfg and splits a recording per camera.
Underneath is a media player on the FFmpeg libraries, with subtitles, a
playlist and media-key and MPRIS remote control.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DASHVIEW_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
