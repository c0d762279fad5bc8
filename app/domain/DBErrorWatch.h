#pragma once

// Notes whether the database layer reported an error on this thread while the object
// lives. The core turns a failed query into an empty result, which a caller cannot tell
// from "no rows"; an operation that must not take one for the other watches for errors.
// The error box is still shown. Watches nest; the thread's error filter is ours while any
// of them lives.
class DBErrorWatch {
 public:
  DBErrorWatch();
  ~DBErrorWatch();
  DBErrorWatch(const DBErrorWatch&) = delete;
  DBErrorWatch& operator=(const DBErrorWatch&) = delete;

  // True when an error was reported since the object was made.
  bool Failed() const;

 private:
  long m_Start;
};
