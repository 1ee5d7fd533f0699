#pragma once

#include <curses.h>
#include <term.h>

#include <string>

namespace orivane {

// The functions of ncurses' terminfo library the entry's readers use, looked up in the library the
// first time a terminal's entry is read. The program is not linked with it: the scripting mode
// reads an entry only when its output is a terminal, so a start that writes to a pipe or a file
// (or says its version) never loads it.
struct TinfoFunctions {
  decltype(&::setupterm) setupTerm = nullptr;
  decltype(&::set_curterm) setCurTerm = nullptr;
  decltype(&::del_curterm) delCurTerm = nullptr;
  decltype(&::tigetstr) tigetStr = nullptr;
  decltype(&::tigetflag) tigetFlag = nullptr;
  decltype(&::tigetnum) tigetNum = nullptr;
  decltype(&::tiparm) tiParm = nullptr;
};

struct TinfoLoad {
  TinfoFunctions functions;  // all set, or none when `problem` says why
  std::string problem;
  bool Loaded() const { return problem.empty(); }
};

// The library, loaded once for the process (on the first call, from any thread) and kept.
const TinfoLoad& Tinfo();

}  // namespace orivane
