// The platform layer of quibble and its support library: every service that
// differs between Windows and POSIX is reached through these functions only.
// sysdep_win32.cpp and sysdep_posix.cpp implement them; the build picks one.
#pragma once

#include <cstdint>
#include <cstdio>

// The character that texts show in front of an option name ("/" on Windows,
// "-" on POSIX), and the path separator that quibble writes.
extern const char hvr_optchar;
extern const char hvr_dirsep;

// True when an argument that begins with c is a group of options.
bool sys_isoptionstart(char c);

// True when c separates path components ("\" and "/" on Windows, "/" on POSIX).
bool sys_isdirsep(char c);

// True when the stream is an interactive console or terminal.
bool sys_isconsole(FILE* stream);

// Milliseconds from an arbitrary start; only differences are meaningful.
uint32_t sys_clockms();

// Last-modification time of a file in whole seconds since 1970; false when
// the file's status cannot be read.
bool sys_mtime(const char* path, int64_t* seconds);

// Formats a time of sys_mtime as local time with a strftime format.
void sys_formattime(int64_t seconds, const char* format, char* buf, size_t size);

// Opens a file for reading raw bytes (no line-end translation); null when it
// cannot be opened.
FILE* sys_openread(const char* path);
