# Finds texts that read like words for the user but do not go through Qt's translation functions: a QStringLiteral
# whose text begins with a capital letter and holds a space ("Show Log Files", "Checking the files"), so that lupdate
# never sees it. A path ("Library/Application Support") is not taken for one. A text that is meant to stay as it is
# says so in a comment with "not translated" on its line or the line above.
# Called as: cmake -DSOURCES=<folder>;<folder> -P CheckUntranslated.cmake
cmake_minimum_required(VERSION 3.25)
set(found "")
foreach(folder ${SOURCES})
    file(GLOB_RECURSE files ${folder}/*.cpp ${folder}/*.h)
    foreach(path ${files})
        # One list item a line: what would split or join list items is taken out first.
        file(READ ${path} content)
        string(REGEX REPLACE "[][;\\]" "_" content "${content}")
        string(REPLACE "\n" ";" lines "${content}")
        set(previous "")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(line MATCHES "QStringLiteral\\(\"[A-Z][^\"/]* [^\"/]*\"" AND NOT line MATCHES "not translated"
                AND NOT previous MATCHES "not translated")
                string(STRIP "${line}" shown)
                list(APPEND found "${path}:${number}: ${shown}")
            endif()
            set(previous "${line}")
        endforeach()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" shown)
    message(FATAL_ERROR "Texts that no translator sees; write them with tr() or QCoreApplication::translate() (see "
        "translations/README.md), or say \"not translated\" and why in a comment:\n${shown}")
endif()
