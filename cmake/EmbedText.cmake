# cmake -DOUTPUT=<header> -DNAME=<array name> -DFILE=<file> -P EmbedText.cmake
# Writes a header holding the file's bytes as a NUL-ended char array, so
# that a program carries a web file inside itself, and beside it
# <NAME>_SHA256, the bytes' SHA-256 in base64, for a content security policy
# that allows the text as an inline script or style by its hash.
file(READ "${FILE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")

file(READ "${FILE}" text)
string(SHA256 digest "${text}")
# Base64 of the 32 bytes: three bytes (six hex digits) to four characters,
# the last two bytes padded.
set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(base64 "")
foreach(at RANGE 0 60 6)
    string(SUBSTRING "${digest}" ${at} 6 chunk)
    string(LENGTH "${chunk}" digits)
    set(chars 4)
    if(digits EQUAL 4)
        string(APPEND chunk "00")
        set(chars 3)
    endif()
    math(EXPR value "0x${chunk}")
    foreach(shift 18 12 6 0)
        if(chars GREATER 0)
            math(EXPR index "(${value} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 char)
            string(APPEND base64 "${char}")
            math(EXPR chars "${chars} - 1")
        endif()
    endforeach()
endforeach()
string(APPEND base64 "=")

file(WRITE "${OUTPUT}.new"
     "// Generated from ${FILE} by cmake/EmbedText.cmake; do not edit.\n#pragma once\n\n"
     "inline constexpr char ${NAME}[] = {\n    ${bytes}'\\0'};\n"
     "inline constexpr char ${NAME}_SHA256[] = \"${base64}\";\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
