cmake_minimum_required(VERSION 3.25)
# Fails when a lambda is written inside a co_await expression: g++ 12 destroys such a closure twice (seen with
# AddressSanitizer), so an awaited call takes its callbacks as named locals. Comments are ignored; an expression runs
# from co_await to the next semicolon.
# Called as: cmake -DSOURCES=<folder> -P CheckCoAwaitLambdas.cmake
file(GLOB_RECURSE files ${SOURCES}/*.h ${SOURCES}/*.cpp)
string(ASCII 31 end)
set(violations "")
foreach(file ${files})
    file(READ ${file} text)
    # Semicolons are CMake's list separator: each becomes a character no source holds.
    string(REPLACE ";" "${end}" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "co_await[^${end}]*\\[[^${end}\\[]*\\][ \t\r\n]*(\\(|{|mutable)" found "${text}")
    foreach(expression ${found})
        string(REGEX REPLACE "[ \t\r\n]+" " " expression "${expression}")
        string(APPEND violations "\n  ${file}: ${expression}")
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "A lambda inside a co_await expression (name it first):${violations}")
endif()
