# Writes OUT, a C++ file holding the bytes of IN as the array NAME and its
# size as NAME##Size.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR bytes "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," arr "${hex}")
set(body "// Generated; do not edit.\n#include <cstddef>\nextern const unsigned char ${NAME}[] = {${arr}};\nextern const std::size_t ${NAME}Size = ${bytes};\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
