# cmake --install lays the game out as Debian lays out games: the program in games/, its own
# libraries in lib/games/floatfall/ (private: found through the program's run path, never through
# ldconfig), content in share/games/floatfall/, and the desktop files where launchers look.
set(FLOATFALL_INSTALL_PROGRAMS games)
set(FLOATFALL_INSTALL_LIBRARIES lib/games/floatfall)
set(FLOATFALL_INSTALL_DATA share/games/floatfall)
set(FLOATFALL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# floatfall_shared_closure(TARGET OUT): every shared library of ours TARGET links, however deeply.
function(floatfall_shared_closure target out)
    set(found)
    set(queue ${target})
    set(seen ${target})
    while(queue)
        list(POP_FRONT queue current)
        set(links)
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(more ${current} ${property})
            if(more)
                list(APPEND links ${more})
            endif()
        endforeach()
        foreach(link ${links})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(NOT TARGET ${link} OR link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            get_target_property(imported ${link} IMPORTED)
            if(imported)
                continue()
            endif()
            get_target_property(type ${link} TYPE)
            if(type STREQUAL "SHARED_LIBRARY")
                list(APPEND found ${link})
            endif()
            list(APPEND queue ${link})
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

floatfall_shared_closure(floatfall game_libraries)
set_target_properties(floatfall PROPERTIES INSTALL_RPATH "$ORIGIN/../${FLOATFALL_INSTALL_LIBRARIES}")
set_target_properties(${game_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS floatfall RUNTIME DESTINATION ${FLOATFALL_INSTALL_PROGRAMS})
install(TARGETS ${game_libraries} LIBRARY DESTINATION ${FLOATFALL_INSTALL_LIBRARIES} NAMELINK_SKIP)
install(DIRECTORY ${FLOATFALL_CONTENT_DIR} DESTINATION ${FLOATFALL_INSTALL_DATA})

# The launcher starts the program by its full path, which only the install knows: /usr/games is not
# on every desktop session's PATH.
install(CODE "
    set(FLOATFALL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${FLOATFALL_INSTALL_PROGRAMS}/floatfall\")
    configure_file(\"${FLOATFALL_PACKAGING}/floatfall.desktop.in\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/floatfall.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/floatfall.desktop\")")
install(DIRECTORY ${FLOATFALL_PACKAGING}/icons/ DESTINATION share/icons/hicolor)
set(FLOATFALL_WEBSITE "https://floatfall.example" CACHE STRING
    "Where the game's home page and published screenshot live (the AppStream metadata links them)")
set(FLOATFALL_APP_ID "example.floatfall.Floatfall" CACHE STRING
    "The AppStream component id: the home page's domain reversed, then the game's name")
# The newest release of the history is the project's version, or software centres show a stale one.
file(READ ${FLOATFALL_PACKAGING}/floatfall.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest_release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/floatfall.metainfo.xml.in: the newest release is \"${CMAKE_MATCH_1}\", "
        "the project's version ${PROJECT_VERSION}; add the release to the history")
endif()
set(metainfo_file ${CMAKE_BINARY_DIR}/packaging/${FLOATFALL_APP_ID}.metainfo.xml)
configure_file(${FLOATFALL_PACKAGING}/floatfall.metainfo.xml.in ${metainfo_file} @ONLY)
install(FILES ${metainfo_file} DESTINATION share/metainfo)
install(FILES ${FLOATFALL_PACKAGING}/copyright DESTINATION share/doc/floatfall)
set(FLOATFALL_MAINTAINER "Floatfall developers <maintainers@users.noreply.c-seed-8903c4b6.example>")
find_program(GZIP gzip REQUIRED)
include(ReleaseHistory)
floatfall_debian_changelog(${FLOATFALL_PACKAGING}/floatfall.metainfo.xml.in "${FLOATFALL_MAINTAINER}"
    ${CMAKE_BINARY_DIR}/packaging/changelog)
execute_process(COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/floatfall)

# cmake --install and cpack take what is built and build nothing themselves, so packaging an
# optimised build needs only the game, never the tests and benchmarks of the same folder.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The manual page is the command line's own help, so the two never disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(manual ${CMAKE_BINARY_DIR}/packaging/floatfall.6)
    add_custom_command(OUTPUT ${manual}.gz
        COMMAND ${HELP2MAN} --no-info --section=6 "--name=the last one standing on the floating platforms wins"
            --include=${FLOATFALL_PACKAGING}/manual.h2m --output=${manual} $<TARGET_FILE:floatfall>
        COMMAND ${GZIP} -9nf ${manual}
        DEPENDS floatfall ${FLOATFALL_PACKAGING}/manual.h2m
        COMMENT "Manual page from floatfall --help" VERBATIM)
    add_custom_target(floatfall_manual ALL DEPENDS ${manual}.gz)
    install(FILES ${manual}.gz DESTINATION share/man/man6)
else()
    message(WARNING "help2man not found (./dev setup installs it): cmake --install leaves out the manual page")
endif()

include(Package)
