# Writes a C++ file that holds a file's bytes as one character array, byte
# for byte whatever they are (quotes, delimiters, NUL, any encoding), and
# their count:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=Identifier -P embed_text.cmake
# gives `const char Identifier[]` (the bytes and a closing NUL) and
# `const std::size_t IdentifierSize` (the bytes alone). Written as numbers,
# so that no literal's delimiter or length limit applies.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
       "\\1\n" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${lines}")
string(REPLACE "\n" "\n    " body "${body}")
file(WRITE "${OUTPUT}.new"
     "// Made by the build from ${NAME}'s source file; do not edit.\n"
     "#include <cstddef>\n"
     "extern const char ${NAME}[];\n"
     "extern const std::size_t ${NAME}Size;\n"
     "const char ${NAME}[] = {\n    ${body}'\\0'};\n"
     "const std::size_t ${NAME}Size = ${size};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
