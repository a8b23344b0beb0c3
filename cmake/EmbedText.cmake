# cmake -DOUTPUT=<header> -DNAME=<array name> -DFILE=<file> -P EmbedText.cmake
# Writes a header holding the file's bytes as a NUL-ended char array, so
# that a program carries a web file inside itself.
file(READ "${FILE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.new"
     "// Generated from ${FILE} by cmake/EmbedText.cmake; do not edit.\n#pragma once\n\n"
     "inline constexpr char ${NAME}[] = {\n    ${bytes}'\\0'};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
