#pragma once

namespace orivane {

// A file of our own in TMPDIR (else /tmp), read and written, for text on its way to the spooler.
// It never has a name another program could see or that could be left behind: it is made without
// one where the file system can (O_TMPFILE), else unlinked at once with the signals that would end
// us held off meanwhile. It goes when its last descriptor closes, whatever ends the program.
// The descriptor, or -1 with errno set.
int PassingFile();

}  // namespace orivane
