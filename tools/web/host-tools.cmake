# Tools the web edition's build runs on the build machine: the intro tune rendered by the desktop's
# SID player, and the issue written out as HTML from the engine's own tables.
add_executable(korvane-web-audio tools/web/web_audio.cpp)
target_compile_options(korvane-web-audio PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(korvane-web-audio PRIVATE korvane_players korvane_issue korvane_whole_tree)

add_executable(korvane-web-html tools/web/html_edition.cpp)
target_compile_options(korvane-web-html PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(korvane-web-html PRIVATE korvane_engine korvane_platform_fake)

add_custom_target(korvane-web-tools DEPENDS korvane-web-audio korvane-web-html)
