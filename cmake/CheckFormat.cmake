# Checks that the sources are formatted. The style is pinned to one clang-format major version, because newer
# versions format the same code differently; with another version the check is skipped, saying so.
# Called as: cmake -DCLANG_FORMAT=... -DVERSION=14 -DFILES=a;b;c -P CheckFormat.cmake
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version_text)
string(REGEX MATCH "version ([0-9]+)" version_match "${version_text}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message("Format check skipped: the style is checked with clang-format ${VERSION}, but ${CLANG_FORMAT} is "
        "version ${CMAKE_MATCH_1}. Install clang-format ${VERSION} to run it.")
    return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${FILES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Some files are not formatted: run `cmake --build --preset dev --target format`.")
endif()
