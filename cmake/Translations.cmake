# Brings the translation sources (translations/tarvel_*.ts) up to date with the texts in the code, or checks that
# they are up to date and complete.
# Called as: cmake -DLUPDATE=<lupdate> -DROOT=<source folder> -DMODE=update -P Translations.cmake
#       or: cmake -DLUPDATE=<lupdate> -DROOT=<source folder> -DMODE=check -DWORK=<scratch folder> -P Translations.cmake
#
# Each language gets every text; English, the language of the code, only the texts with plural forms ("%n
# second(s)"), which are all it needs a translation for. Texts gone from the code are dropped, and no line numbers
# are kept, so that a file changes only where a text did.
set(folders ${ROOT}/src ${ROOT}/app ${ROOT}/tools)
set(options -no-obsolete -locations none -I ${ROOT}/src)

# Runs lupdate with `arguments`; `said` gets what it said about the code.
function(run_lupdate said)
    execute_process(COMMAND ${LUPDATE} ${options} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed:\n${output}${errors}")
    endif()
    set(${said} "${errors}" PARENT_SCOPE)
endfunction()

# Brings the .ts files in `folder` up to date; `warnings` gets what lupdate said about the code.
function(update_folder folder warnings)
    file(GLOB languages ${folder}/tarvel_*.ts)
    list(FILTER languages EXCLUDE REGEX "/tarvel_en\\.ts$")
    run_lupdate(said ${folders} -ts ${languages})
    run_lupdate(plurals -pluralonly ${folders} -ts ${folder}/tarvel_en.ts)
    set(${warnings} "${said}" PARENT_SCOPE)
endfunction()

# The source texts of the messages in `ts` whose translation is of `type`, or of all of them when `type` is empty,
# as they read (entities decoded; a semicolon, which would split the list, shown as a comma).
function(texts_of ts type result)
    file(READ ${ts} content)
    string(REPLACE ";" "," content "${content}")
    if(type)
        set(pattern "<source>[^<]*</source>[^<]*(<[a-z]*comment>[^<]*</[a-z]*comment>[^<]*)*<translation type=\"${type}\"")
    else()
        set(pattern "<source>[^<]*</source>")
    endif()
    string(REGEX MATCHALL "${pattern}" found "${content}")
    set(texts "")
    foreach(message ${found})
        string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" text "${message}")
        string(REPLACE "&quot," "\"" text "${text}")
        string(REPLACE "&apos," "'" text "${text}")
        string(REPLACE "&lt," "<" text "${text}")
        string(REPLACE "&gt," ">" text "${text}")
        string(REPLACE "&amp," "&" text "${text}")
        list(APPEND texts "    ${text}")
    endforeach()
    set(${result} "${texts}" PARENT_SCOPE)
endfunction()

# Adds to the variable named `into` the heading and the texts, one a line, when there are any.
function(report into heading texts)
    if(texts)
        list(JOIN texts "\n" shown)
        set(${into} "${${into}}${heading}:\n${shown}\n" PARENT_SCOPE)
    endif()
endfunction()

if(MODE STREQUAL "update")
    update_folder(${ROOT}/translations warnings)
    message("${warnings}Updated. Translate what is new: the entries marked type=\"unfinished\" in translations/*.ts.")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB originals ${ROOT}/translations/tarvel_*.ts)
file(COPY ${originals} DESTINATION ${WORK})
update_folder(${WORK} warnings)
set(problems "")
if(warnings)
    string(APPEND problems "lupdate cannot read some texts in the code:\n${warnings}")
endif()
foreach(original ${originals})
    get_filename_component(name ${original} NAME)
    set(updated ${WORK}/${name})
    foreach(type unfinished obsolete vanished)
        texts_of(${original} ${type} texts)
        report(problems "${name}: ${type} texts" "${texts}")
    endforeach()
    # What lupdate would add is unfinished in the updated copy without being so in the file.
    texts_of(${updated} unfinished added)
    texts_of(${original} unfinished known)
    if(known)
        list(REMOVE_ITEM added ${known})
    endif()
    report(problems "${name}: texts in the code that it lacks" "${added}")
    # What lupdate would drop is in the file and no longer in the updated copy.
    texts_of(${original} "" before)
    texts_of(${updated} "" after)
    list(LENGTH before count_before)
    list(LENGTH after count_after)
    list(LENGTH added count_added)
    math(EXPR count_gone "${count_before} + ${count_added} - ${count_after}")
    if(count_gone GREATER 0)
        set(gone ${before})
        if(after)
            list(REMOVE_ITEM gone ${after})
        endif()
        report(problems "${name}: ${count_gone} text(s) no longer in the code" "${gone}")
        if(NOT gone)
            string(APPEND problems "${name}: ${count_gone} text(s) no longer in the code\n")
        endif()
    endif()
endforeach()
if(problems)
    message(FATAL_ERROR "${problems}Run `cmake --build --preset dev --target update_translations`, then translate "
        "each entry marked type=\"unfinished\" (see CONTRIBUTING.md).")
endif()
message("The translations hold every text of the code, each one translated.")
