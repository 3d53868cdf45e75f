# Writes the built-in course files into a C++ source as bytes, for
# src/track/BuiltInCourses.h. Run with cmake -P and
#   -DSOURCE_DIR=<folder of the .toml files>
#   -DCOURSES=<their names without .toml, comma-separated, in the game's order>
#   -DOUTPUT=<the .cpp to write>
string(REPLACE "," ";" _courses "${COURSES}")
set(_arrays "")
set(_entries "")
set(_index 0)
foreach(course IN LISTS _courses)
  file(READ "${SOURCE_DIR}/${course}.toml" _hex HEX)
  string(LENGTH "${_hex}" _length)
  math(EXPR _bytes "${_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes_text "${_hex}")
  # Unsigned, since bytes above 0x7f do not narrow into char; a 0 ends each.
  string(APPEND _arrays "const unsigned char kFile${_index}[] = {${_bytes_text}0x00};\n")
  string(APPEND _entries
    "    {\"${course}.toml\", std::string_view(reinterpret_cast<const char*>(kFile${_index}), ${_bytes})},\n")
  math(EXPR _index "${_index} + 1")
endforeach()
set(_source "// Written by cmake/EmbedCourses.cmake from courses/: edit those files instead.
#include \"track/BuiltInCourses.h\"

namespace {

${_arrays}
const BuiltInCourseFile kFiles[] = {
${_entries}};

} // namespace

std::span<const BuiltInCourseFile> BuiltInCourseFiles()
{
    return kFiles;
}
")
# Rewritten only when it changes, so that nothing is rebuilt for nothing.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${_source}" @ONLY)
