# Writes the bytes of INPUT into OUTPUT as the C++ definitions of NAME (unsigned char array) and
# NAME_SIZE in namespace aem, including HEADER.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -DHEADER=path/to/header.hpp -P embed-file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
# 0xNN, per byte; a line break after every 24 bytes.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace aem {\n\n"
  "alignas(4) const unsigned char ${NAME}[] = {\n  ${bytes}\n};\n"
  "const std::size_t ${NAME}Size = ${byte_count};\n\n"
  "}  // namespace aem\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
