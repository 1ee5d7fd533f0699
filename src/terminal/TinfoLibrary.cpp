/*
 * Looks up seven terminfo functions in libtinfo at run time and keeps the single result, functions
 * or problem, for the whole process.
 */
#include "terminal/TinfoLibrary.h"

#include "loading/RuntimeLibrary.h"

namespace orivane {

namespace {

TinfoLoad LoadTinfo() {
  TinfoLoad load;
  TinfoFunctions& f = load.functions;
  RuntimeLibrary library("libtinfo.so.6");
  library.Find("setupterm", f.setupTerm)
      .Find("set_curterm", f.setCurTerm)
      .Find("del_curterm", f.delCurTerm)
      .Find("tigetstr", f.tigetStr)
      .Find("tigetflag", f.tigetFlag)
      .Find("tigetnum", f.tigetNum)
      .Find("tiparm", f.tiParm);
  load.problem = library.Problem();
  // A problem also clears the pointers already found, so the table is never half filled.
  if (!load.Loaded()) load.functions = {};
  return load;
}

}  // namespace

const TinfoLoad& Tinfo() {
  static const TinfoLoad load = LoadTinfo();
  return load;
}

}  // namespace orivane
