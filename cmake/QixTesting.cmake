include(GoogleTest)
find_package(GTest REQUIRED)

# qix_add_test(<name> [GUI] LINK <libs...> SOURCES <files...>)
# GUI tests get a QApplication (offscreen unless a platform is set); core tests a QCoreApplication.
function(qix_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "LINK;SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${QIX_WARNINGS})
    if(ARG_GUI)
        set(support qixtestsupport_gui)
        set(label gui)
    else()
        set(support qixtestsupport_core)
        set(label core)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINK} ${support} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    # NO_PRETTY_VALUES: a parameter's printed value (raw bytes for a struct, different in every
    # build) never becomes part of a ctest name; the name generators' names stay.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label} TIMEOUT 120
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
