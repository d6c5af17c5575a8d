# SPDX-License-Identifier: GPL-3.0-or-later
# Debian package of the program: `cpack` in the build directory writes
# klingenmass_<version>_<arch>.deb. Install paths come from the install()
# rules in data/.

# Debian's hardening flags, as dpkg-buildflags hands them to every package
# build, for the program and the libraries it is made of: the binary the tests
# run is the one the package ships. Optimised builds only, since fortified
# string functions need the optimiser and the sanitizer builds bring their
# own checks. Optimisation and debug information stay the build type's.
find_program(KLINGENMASS_DPKG_BUILDFLAGS dpkg-buildflags)
function(klingenmass_debian_buildflags area result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            "DEB_${area}_MAINT_STRIP=-g -O2"
            ${KLINGENMASS_DPKG_BUILDFLAGS} --get ${area}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()
if(KLINGENMASS_DPKG_BUILDFLAGS AND NOT KLINGENMASS_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    klingenmass_debian_buildflags(CPPFLAGS hardening_cppflags)
    klingenmass_debian_buildflags(CXXFLAGS hardening_cxxflags)
    klingenmass_debian_buildflags(LDFLAGS hardening_ldflags)
    foreach(target klingenmass_core klingenmass_platform klingenmass_ui klingenmass_workbook Klingenmass)
        target_compile_options(${target} PRIVATE ${hardening_cppflags} ${hardening_cxxflags})
    endforeach()
    target_link_options(Klingenmass PRIVATE ${hardening_ldflags})
    target_link_options(klingenmass_workbook PRIVATE ${hardening_ldflags})
    set(KLINGENMASS_HARDENED ON)
else()
    set(KLINGENMASS_HARDENED OFF)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klingenmass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Klingenmass-Entwickler")
set(CPACK_PACKAGE_CONTACT "Klingenmass-Entwickler <entwickler@klingenmass.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# A calculator used beside a role-playing game, not a game to play: it belongs
# in utils with its program in /usr/bin and its manual page in section 1.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "weapon comparison for tabletop combat / Waffenvergleich am Spieltisch")
# CPack indents this below the summary and turns the empty line into the
# paragraph separator of the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Pick two weapons of a tabletop role-playing game, or type in attack and
parry values, press \"Berechne\", and Klingenmass logs the modifiers each
weapon gets against the other into a numbered list.

Zwei Waffen eines Rollenspiels wählen oder Attacke- und Paradewert
eintippen, „Berechne“ drücken, und Klingenmass trägt die Modifikatoren
jeder Waffe gegen die andere in eine nummerierte Liste ein.")


# dpkg-shlibdeps derives the library packages, with the right minimum
# versions, from the binary itself; the explicit list is for machines
# without dpkg-dev.
find_program(KLINGENMASS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KLINGENMASS_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libxlsxwriter4 (>= 1.1.4)")
endif()
# The libraries are all the program needs: libqt6gui6 carries the X11
# platform. What makes it look and read as designed, and run on a Wayland
# desktop without XWayland, is recommended: the Wayland platform, the
# typefaces standing in for the designed ones (the system substitutes others
# without them), and Qt's German texts for its standard dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-wayland, fonts-klaudia-berenika, fonts-liberation, qt6-translations-l10n")

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/\\.cache/")

include(CPack)

if(BUILD_TESTING)
    # Builds the package and inspects it; registered wherever dpkg-deb exists.
    # The script itself fails when one of its other tools is missing rather
    # than quietly checking less.
    find_program(KLINGENMASS_DPKG_DEB dpkg-deb)
    if(KLINGENMASS_DPKG_DEB)
        add_test(NAME package_deb
            COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check_deb.sh
                ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${KLINGENMASS_HARDENED} "$<CONFIG>")
        set_tests_properties(package_deb PROPERTIES LABELS package)
    endif()
endif()
