# The Debian package kirno-erp for the plant's workstations (scripts/package builds it):
# the program, its office menu entry and icon, and what Debian wants beside them.
if(NOT TARGET kirno-erp)
    return()
endif()

# cpack installs what is built (scripts/package builds the program alone; the tests' build
# has built everything) instead of building every test program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(KIRNO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kirno-erp RUNTIME DESTINATION bin)
# Debian's hardening: symbols bound at start, the relocation table read-only after it.
target_link_options(kirno-erp PRIVATE -Wl,-z,relro,-z,now)
install(FILES ${KIRNO_PACKAGING_DIR}/kirno-erp.desktop DESTINATION share/applications)
install(FILES ${KIRNO_PACKAGING_DIR}/kirno-erp.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KIRNO_PACKAGING_DIR}/copyright DESTINATION share/doc/kirno-erp)
install(FILES ${KIRNO_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME kirno-erp)

# Debian keeps the changelog and the manual page compressed, with no name or time inside.
set(compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${compressed})
foreach(pair "changelog:changelog.Debian.gz" "kirno-erp.1:kirno-erp.1.gz")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    execute_process(COMMAND gzip -9nc ${KIRNO_PACKAGING_DIR}/${source}
                    OUTPUT_FILE ${compressed}/${target} COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KIRNO_PACKAGING_DIR}/${source})
endforeach()
install(FILES ${compressed}/changelog.Debian.gz DESTINATION share/doc/kirno-erp)
install(FILES ${compressed}/kirno-erp.1.gz DESTINATION share/man/man1)

# The version is the changelog's.
file(STRINGS ${KIRNO_PACKAGING_DIR}/changelog first_line LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)-]+)-([^)]+)\\)" _ "${first_line}")
set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

set(CPACK_PACKAGE_NAME kirno-erp)
set(CPACK_PACKAGE_VENDOR "KIRNO")
set(CPACK_PACKAGE_CONTACT "KIRNO.ERP developers <erp@kirno.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "accounting client of the KIRNO plant")
# The extended description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The desktop client of the plant's requests, shop-floor work, warehouses,
supply and shipping. It keeps its data in one PostgreSQL database on the
plant's server, reached through the PostgreSQL ODBC driver.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (Qt 6 widgets, unixODBC, libpq, the C++ run-time) from
# dpkg-shlibdeps; the driver it loads by name and the tools to register the data source.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbc-postgresql, unixodbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
