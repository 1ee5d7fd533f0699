#include "app/CompanionInterpreter.h"
#include "app/MainSequence.h"
#include "app/TerminalHost.h"

int main() {
  orivane::NameCompanionInterpreter();
  return orivane::HostOnTerminal(orivane::RunBannerMaker);
}
