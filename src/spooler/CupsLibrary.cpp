/*
 * Looks up the CUPS, IPP and PPD functions once per process and hands out a pointer to the one
 * table that holds them, or null and the problem.
 */
#include "spooler/CupsLibrary.h"

#include "loading/RuntimeLibrary.h"

namespace orivane {

namespace {

CupsLoad Load(const char* name) {
  // Static, because the returned pointer has to stay valid after this function ends.
  static CupsFunctions functions;
  CupsFunctions& f = functions;
  RuntimeLibrary library(name);
  // The compiler cannot check that a name and its field belong together. A name added here becomes
  // a requirement: a library without it no longer serves at all.
  library.Find("cupsSetServer", f.setServer)
      .Find("cupsServer", f.server)
      .Find("ippPort", f.port)
      .Find("cupsEncryption", f.encryption)
      .Find("httpConnect2", f.connect)
      .Find("httpSetTimeout", f.setTimeout)
      .Find("httpClose", f.close)
      .Find("httpError", f.error)
      .Find("cupsGetNamedDest", f.getNamedDest)
      .Find("cupsGetDests2", f.getDests)
      .Find("cupsFreeDests", f.freeDests)
      .Find("cupsGetOption", f.getOption)
      .Find("cupsAddOption", f.addOption)
      .Find("cupsFreeOptions", f.freeOptions)
      .Find("cupsCopyDestInfo", f.copyDestInfo)
      .Find("cupsFreeDestInfo", f.freeDestInfo)
      .Find("cupsGetDestMediaDefault", f.getDestMediaDefault)
      .Find("cupsFindDestDefault", f.findDestDefault)
      .Find("cupsGetDestMediaByName", f.getDestMediaByName)
      .Find("cupsGetDestMediaBySize", f.getDestMediaBySize)
      .Find("pwgMediaForPPD", f.mediaForPpd)
      .Find("cupsCheckDestSupported", f.checkDestSupported)
      .Find("cupsCreateDestJob", f.createDestJob)
      .Find("cupsStartDestDocument", f.startDestDocument)
      .Find("cupsWriteRequestData", f.writeRequestData)
      .Find("cupsFinishDestDocument", f.finishDestDocument)
      .Find("cupsCancelDestJob", f.cancelDestJob)
      .Find("cupsLastError", f.lastError)
      .Find("cupsLastErrorString", f.lastErrorString)
      .Find("ippNewRequest", f.newRequest)
      .Find("ippAddString", f.addString)
      .Find("ippAddStrings", f.addStrings)
      .Find("cupsDoRequest", f.doRequest)
      .Find("ippFindAttribute", f.findAttribute)
      .Find("ippGetCount", f.getCount)
      .Find("ippGetString", f.getString)
      .Find("ippDelete", f.deleteIpp)
      .Find("cupsGetPPD3", f.getPpd)
      .Find("ppdOpenFile", f.ppdOpen)
      .Find("ppdMarkDefaults", f.markDefaults)
      .Find("cupsMarkOptions", f.markOptions)
      .Find("ppdFindMarkedChoice", f.findMarkedChoice)
      .Find("ppdClose", f.closePpd);
  if (!library.Problem().empty()) {
    // Pointers found before the problem are cleared as well, so nothing half-filled stays behind.
    functions = {};
    return {nullptr, library.Problem()};
  }
  return {&functions, {}};
}

}  // namespace

CupsLoad LoadCupsLibrary(const char* name) {
  // Only the first call loads, and its result is kept, a failure too: a later call with another
  // name gets the first one's answer. Threads that call at the same time wait for that one
  // initialization.
  static const CupsLoad load = Load(name);
  return load;
}

}  // namespace orivane
