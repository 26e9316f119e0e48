// The directory sweeper: calls a visitor for a directory and the directories
// below it, depth first, each directory before its subdirectories.
#pragma once

// What a walk does in each directory it reaches; the visitor carries the
// walk's own state.
class SweepVisitor {
 public:
  virtual void visit(const char* dir) = 0;

 protected:
  ~SweepVisitor() = default;
};

// depth 0 is path alone, a positive depth that many levels below it, a
// negative depth no limit. True when path is a directory; false when it is
// not or when memory ran out at this level. A directory that is already on
// the way from path down to where the walk stands (a link back up the tree)
// is skipped silently.
bool sweeper(const char* path, int depth, SweepVisitor& visitor);
