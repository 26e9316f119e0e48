// Standard output and standard error of the test process joined into one
// scratch file, as "2>&1" joins them: what both wrote, in the order in
// which it reached the file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class JoinedStreams {
 public:
  JoinedStreams() {
    fflush(stdout);
    fflush(stderr);
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    file_ = tmpfile();
    dup2(fileno(file_), 1);
    dup2(fileno(file_), 2);
  }
  ~JoinedStreams() {
    if (file_ != nullptr) end();
  }
  JoinedStreams(const JoinedStreams&) = delete;
  JoinedStreams& operator=(const JoinedStreams&) = delete;

  // Flushes both streams, puts them back and gives what they wrote.
  std::string end() {
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
    std::string text;
    rewind(file_);
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, n);
    fclose(file_);
    file_ = nullptr;
    return text;
  }

 private:
  int savedOut_ = -1;
  int savedErr_ = -1;
  FILE* file_ = nullptr;
};
