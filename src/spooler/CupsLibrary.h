#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>

#include <string>

namespace orivane {

// The functions of the CUPS client library the spooler uses, looked up at run time. The program
// is not linked with it: a start that prints nothing never loads it nor what it needs (GnuTLS,
// Kerberos, Avahi), and a machine without it still makes banners.
//
// The PPD functions are the only way the library tells what a text-only printer's text filter
// counts in columns and lines; CUPS marks them as deprecated, which is no concern for a program
// that only reads them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct CupsFunctions {
  decltype(&cupsSetServer) setServer = nullptr;
  decltype(&cupsServer) server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&httpError) error = nullptr;
  decltype(&cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&cupsGetDests2) getDests = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  decltype(&cupsAddOption) addOption = nullptr;
  decltype(&cupsFreeOptions) freeOptions = nullptr;
  decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
  decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
  decltype(&cupsGetDestMediaDefault) getDestMediaDefault = nullptr;
  decltype(&cupsFindDestDefault) findDestDefault = nullptr;
  decltype(&cupsGetDestMediaByName) getDestMediaByName = nullptr;
  decltype(&cupsGetDestMediaBySize) getDestMediaBySize = nullptr;
  decltype(&pwgMediaForPPD) mediaForPpd = nullptr;
  decltype(&cupsCheckDestSupported) checkDestSupported = nullptr;
  decltype(&cupsCreateDestJob) createDestJob = nullptr;
  decltype(&cupsStartDestDocument) startDestDocument = nullptr;
  decltype(&cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&cupsFinishDestDocument) finishDestDocument = nullptr;
  decltype(&cupsCancelDestJob) cancelDestJob = nullptr;
  decltype(&cupsLastError) lastError = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&ippNewRequest) newRequest = nullptr;
  decltype(&ippAddString) addString = nullptr;
  decltype(&ippAddStrings) addStrings = nullptr;
  decltype(&cupsDoRequest) doRequest = nullptr;
  decltype(&ippFindAttribute) findAttribute = nullptr;
  decltype(&ippGetCount) getCount = nullptr;
  decltype(&ippGetString) getString = nullptr;
  decltype(&ippDelete) deleteIpp = nullptr;
  decltype(&cupsGetPPD3) getPpd = nullptr;
  decltype(&ppdOpenFile) ppdOpen = nullptr;
  decltype(&ppdMarkDefaults) markDefaults = nullptr;
  decltype(&cupsMarkOptions) markOptions = nullptr;
  decltype(&ppdFindMarkedChoice) findMarkedChoice = nullptr;
  decltype(&ppdClose) closePpd = nullptr;
};
#pragma GCC diagnostic pop

// The library's soname, as the loader finds it (LD_LIBRARY_PATH, then the system's directories).
inline constexpr const char* kCupsLibrary = "libcups.so.2";

struct CupsLoad {
  const CupsFunctions* functions = nullptr;  // every one set, or null when `problem` says why
  std::string problem;
};

// Loads the library once for the process and looks up every function; later calls give the same
// answer. `name` (a soname or a path) counts only at the first call.
CupsLoad LoadCupsLibrary(const char* name = kCupsLibrary);

}  // namespace orivane
