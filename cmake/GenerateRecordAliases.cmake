# Writes the record-name header of one .proto file: `Game_LoginRequest` for `game::LoginRequest`,
# one alias per top-level message and enum, and a std::hash for every message.
#   cmake -DPROTO=<file.proto> -DOUTPUT=<header> -DPB_HEADER=<include of the generated .pb.h> -P <this>
file(STRINGS "${PROTO}" package_lines REGEX "^package [A-Za-z0-9_]+;")
list(GET package_lines 0 package_line)
string(REGEX REPLACE "^package ([A-Za-z0-9_]+);.*" "\\1" package "${package_line}")
string(SUBSTRING "${package}" 0 1 first)
string(SUBSTRING "${package}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(prefix "${first}${rest}_")

file(STRINGS "${PROTO}" message_lines REGEX "^message [A-Za-z0-9_]+ ")
file(STRINGS "${PROTO}" enum_lines REGEX "^enum [A-Za-z0-9_]+ ")
get_filename_component(proto_name "${PROTO}" NAME)

set(aliases "")
set(hashes "")
foreach(line IN LISTS message_lines)
  string(REGEX REPLACE "^message ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
  string(APPEND aliases "using ${prefix}${name} = ::${package}::${name};\n")
  string(APPEND hashes "template <>\nstruct hash<::${package}::${name}> : ::ostrel::RecordHash {};\n")
endforeach()
foreach(line IN LISTS enum_lines)
  string(REGEX REPLACE "^enum ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
  string(APPEND aliases "using ${prefix}${name} = ::${package}::${name};\n")
endforeach()

set(content "// Generated from ${proto_name} by GenerateRecordAliases.cmake; do not edit.
#pragma once

#include <functional>

#include \"${PB_HEADER}\"
#include \"messages/RecordModel.h\"

namespace ostrel {

${aliases}
}  // namespace ostrel

namespace std {

${hashes}
}  // namespace std
")

file(WRITE "${OUTPUT}" "${content}")
