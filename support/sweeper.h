// The directory sweeper: calls a visitor for a directory and the directories
// below it, depth first, each directory before its subdirectories (and
// again once they are done).
#pragma once

// What a walk does in each directory it reaches; the visitor carries the
// walk's own state.
class SweepVisitor {
 public:
  virtual void visit(const char* dir) = 0;

  // False for a subdirectory that the walk leaves out, by its name as the
  // listing of its parent gives it: it is not entered.
  virtual bool enters(const char* name) {
    (void)name;
    return true;
  }

  // Called for dir once the walk of its subdirectories is over, after
  // visit(dir); entered is false when the walk did not list them (the depth
  // was reached, or dir could not be listed whole).
  virtual void leave(const char* dir, bool entered) {
    (void)dir;
    (void)entered;
  }

 protected:
  ~SweepVisitor() = default;
};

// depth 0 is path alone, a positive depth that many levels below it, a
// negative depth no limit. True when path is a directory; false when it is
// not or when memory ran out at this level. A directory that is already on
// the way from path down to where the walk stands (a link back up the tree)
// is skipped silently.
bool sweeper(const char* path, int depth, SweepVisitor& visitor);
