// The library the unloadable stand-in needs, built where the loader never looks.
extern "C" int OrivaneCupsStubMissing(void) { return 0; }
