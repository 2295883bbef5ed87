# Shipped files beside the executables, install rules and the Debian package.
#
# Two layouts hold the same files (see src/base/ProgramLayout.h):
#   build or copied bin folder   bin/pravex, bin/lib*.so, bin/res, bin/locales
#   installed package            /usr/bin, /usr/lib/pravex (libraries, plugins/),
#                                /usr/share/pravex (res, locales)
# Executables find their libraries through run paths relative to themselves,
# so either layout runs wherever it is copied.

set(PRAVEX_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(PRAVEX_PRIVATE_LIBS pravex_base pravex_vendor pravex_net pravex_logsys pravex_traderapi pravex_mdapi
    pravex_updateapi)
set(PRAVEX_EXECUTABLES pravex pravex-counter)

# res/ travels with the executables like locales/ (bin/res): templates of a
# new home and the counter's sample configuration.
pravex_ship_folder(res pravex_res)

# Compressed documents of the package (man pages, Debian changelog).
set(PRAVEX_DEB_VERSION ${PROJECT_VERSION}-1)
string(TIMESTAMP PRAVEX_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(pravex_doc_dir ${CMAKE_BINARY_DIR}/dist)
set(pravex_gz_files)
foreach(doc man/pravex.1 man/pravex-counter.1 changelog.Debian)
  get_filename_component(name ${doc} NAME)
  if(EXISTS ${PRAVEX_DIST_DIR}/${doc}.in)
    configure_file(${PRAVEX_DIST_DIR}/${doc}.in ${pravex_doc_dir}/${name} @ONLY)
  else()
    configure_file(${PRAVEX_DIST_DIR}/${doc} ${pravex_doc_dir}/${name} @ONLY)
  endif()
  add_custom_command(
    OUTPUT ${pravex_doc_dir}/${name}.gz
    COMMAND gzip -9 -n -f -k ${pravex_doc_dir}/${name}
    DEPENDS ${pravex_doc_dir}/${name}
    VERBATIM)
  list(APPEND pravex_gz_files ${pravex_doc_dir}/${name}.gz)
endforeach()
add_custom_target(pravex_docs ALL DEPENDS ${pravex_gz_files})
configure_file(${PRAVEX_DIST_DIR}/org.pravex.Pravex.metainfo.xml ${pravex_doc_dir}/org.pravex.Pravex.metainfo.xml @ONLY)

# ---- install (prefix /usr in the package)

foreach(exe IN LISTS PRAVEX_EXECUTABLES)
  if(TARGET ${exe})
    set_target_properties(${exe} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/pravex")
    add_dependencies(${exe} pravex_res)
    install(TARGETS ${exe} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(lib IN LISTS PRAVEX_PRIVATE_LIBS)
  if(TARGET ${lib})
    # The client libraries find base, vendor and net beside themselves.
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${lib} LIBRARY DESTINATION lib/pravex
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
# The plug-in folder exists even while no plug-in is shipped.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/pravex/plugins\")")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res DESTINATION share/pravex)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/locales DESTINATION share/pravex PATTERN README.md EXCLUDE)

install(FILES ${PRAVEX_DIST_DIR}/org.pravex.Pravex.desktop DESTINATION share/applications)
install(FILES ${pravex_doc_dir}/org.pravex.Pravex.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PRAVEX_DIST_DIR}/icons/pravex-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pravex.png)
endforeach()
install(FILES ${pravex_doc_dir}/pravex.1.gz ${pravex_doc_dir}/pravex-counter.1.gz DESTINATION share/man/man1)
install(FILES ${PRAVEX_DIST_DIR}/pravex-counter.service DESTINATION lib/systemd/user)
install(FILES ${PRAVEX_DIST_DIR}/copyright ${pravex_doc_dir}/changelog.Debian.gz DESTINATION share/doc/pravex)
install(FILES ${PRAVEX_DIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME pravex)

# ---- Debian package: cpack -G DEB (build/package/pravex_<version>-1_<arch>.deb)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pravex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CONTACT "Pravex developers <developers@pravex.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trading terminal for Chinese futures and options")
# The summary is the synopsis line; this is the extended description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A desktop trading terminal for the futures and exchange-traded options of the
Chinese exchanges: quotes, orders, trades, positions and funds through the
broker's counter. A simulated counter (also stand-alone as pravex-counter)
lets the terminal run end to end on one machine for practice.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries themselves; what is loaded at run time by name
# (the window system's platform plug-in, the Chinese font) explicitly.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/lib/pravex)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
# CPack adds ldconfig calls for any library below /usr/lib, although ours are
# private; they are harmless (dist/lintian-overrides).
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE pravex_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
set(PRAVEX_PACKAGE_FILE ${CPACK_PACKAGE_DIRECTORY}/pravex_${PRAVEX_DEB_VERSION}_${pravex_deb_arch}.deb)
include(CPack)
