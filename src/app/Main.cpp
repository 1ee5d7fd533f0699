#include "app/MainSequence.h"
#include "app/TerminalHost.h"

int main() { return orivane::HostOnTerminal(orivane::RunBannerMaker); }
