# Debian package of the program: `cpack` in the build directory writes
# klingenmass_<version>_<arch>.deb. Install paths come from the install()
# rules in data/.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klingenmass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Klingenmass-Entwickler")
set(CPACK_PACKAGE_CONTACT "Klingenmass-Entwickler <entwickler@klingenmass.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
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

# What the program needs at run time besides the libraries it links: the
# platform plugins Qt loads at start-up and the fonts the window asks for.
set(KLINGENMASS_RUNTIME_DEPENDS "qt6-qpa-plugins, fonts-klaudia-berenika, fonts-liberation")

# dpkg-shlibdeps derives the library packages, with the right minimum
# versions, from the binary itself; the explicit list is for machines
# without dpkg-dev.
find_program(KLINGENMASS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KLINGENMASS_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KLINGENMASS_RUNTIME_DEPENDS}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), ${KLINGENMASS_RUNTIME_DEPENDS}")
endif()
# The German Qt texts for standard dialogs and buttons; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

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
                ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} "$<CONFIG>")
        set_tests_properties(package_deb PROPERTIES LABELS package)
    endif()
endif()
