# Every source folder builds one static library for its headless code (qixcore_<folder>) and,
# where it has widgets, one for its gui/ sub-folder (qixgui_<folder>). The umbrella targets
# qixcore and qixgui gather them, so a folder's tests link only what that folder needs and
# one folder's build break does not stop another folder's tests.

add_library(qixcore INTERFACE)
add_library(qixgui INTERFACE)
target_link_libraries(qixgui INTERFACE qixcore)

set(QIX_WARNINGS -Wall -Wextra -Wpedantic)

# qix_core_library(<folder> SOURCES ... [DEPENDS ...])
function(qix_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    set(target qixcore_${name})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${QIX_WARNINGS})
    target_compile_definitions(${target} PUBLIC QIX_VERSION_STRING="${PROJECT_VERSION}"
        QIX_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} QIX_VERSION_MINOR=${PROJECT_VERSION_MINOR}
        QIX_VERSION_BUG=${PROJECT_VERSION_PATCH} QIX_BUILD_NUMBER=${QIX_BUILD_NUMBER})
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Sql Qt6::Network Qt6::Xml Qt6::Concurrent
                          ${ARG_DEPENDS})
    target_link_libraries(qixcore INTERFACE ${target})
endfunction()

# qix_gui_library(<folder> SOURCES ... [DEPENDS ...])
function(qix_gui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    set(target qixgui_${name})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${QIX_WARNINGS})
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::Multimedia Qt6::MultimediaWidgets
                          Qt6::PrintSupport Qt6::WebEngineWidgets Qt6::WebChannel SDL2::SDL2
                          ${ARG_DEPENDS})
    target_link_libraries(qixgui INTERFACE ${target})
endfunction()
