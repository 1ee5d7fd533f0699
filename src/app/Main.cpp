#include "app/MainSequence.h"
#include "console/terminal/TerminalHost.h"

int main() { return orivane::HostOnTerminal(orivane::RunBannerMaker); }
