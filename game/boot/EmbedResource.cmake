# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=name -P EmbedResource.cmake
# Writes a source holding the file's bytes, so the resource ships inside the executable and no
# working directory or install layout can lose it.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>

namespace boot::generated {
extern const char kEmbeddedConfigName[] = \"${NAME}\";
extern const unsigned char kEmbeddedConfigData[] = {
  ${bytes}0x00};
extern const std::size_t kEmbeddedConfigSize = ${size};
}  // namespace boot::generated
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
