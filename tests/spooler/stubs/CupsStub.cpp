// Stand-ins for libcups.so.2 that cannot serve, found before the real one through
// LD_LIBRARY_PATH: one with only the first functions the spooler looks up, and one that cannot be
// loaded at all (it needs a library that is nowhere to be found). Neither prints anything.
extern "C" {

void cupsSetServer(const char*) {}
const char* cupsServer(void) { return "/nonexistent"; }

#ifdef ORIVANE_STUB_NEEDS_MISSING
int OrivaneCupsStubMissing(void);
int OrivaneCupsStubNeedsMissing(void) { return OrivaneCupsStubMissing(); }
#endif
}
