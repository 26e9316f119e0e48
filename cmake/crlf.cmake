# cmake -P crlf.cmake <in> <out>: copies a text file with CR LF line ends.
set(in ${CMAKE_ARGV3})
set(out ${CMAKE_ARGV4})
file(READ ${in} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${out} "${text}")
