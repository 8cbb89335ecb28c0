# railkit_library(NAME DIR [DEPS...]): a static library of every .cpp below DIR, with src/ on the
# include path. A folder with no sources yet gives an interface library, so the tree always configures.
function(railkit_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# railkit_test_suite(NAME DIR [LIBS...]): one GoogleTest program of every *_test.cpp below DIR.
function(railkit_test_suite name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} railkit_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        RAILKIT_SAMPLES_DIR="${RAILKIT_SAMPLES_DIR}"
        RAILKIT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(CMAKE_CROSSCOMPILING)
        # Under Wine the tests are listed and run by scripts/test, not discovered at build time.
        add_test(NAME ${name} COMMAND ${name})
    else()
        # Parameter values are named by the suites themselves; the raw bytes add nothing.
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()
