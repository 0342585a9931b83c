# Writes a C++ file that holds a text file's bytes as one character array:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=Identifier -P embed_text.cmake
# The text is cut into raw literals of a few thousand bytes, which every
# compiler takes (MSVC's limit is 16,380 a literal).
file(READ "${INPUT}" text)
string(LENGTH "${text}" length)
set(body "")
set(at 0)
while(at LESS length)
  string(SUBSTRING "${text}" ${at} 4000 piece)
  string(APPEND body "    R\"md(${piece})md\"\n")
  math(EXPR at "${at} + 4000")
endwhile()
file(WRITE "${OUTPUT}.new" "// Made by the build from ${NAME}'s source text; do not edit.\nextern const char ${NAME}[];\nconst char ${NAME}[] =\n${body}    \"\";\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
