#pragma once

#include <string>

namespace orivane {

// A file of our own in TMPDIR (else /tmp), read and written, for text on its way to the spooler.
// It never has a name another program could see or that could be left behind: it is made without
// one where the file system can (O_TMPFILE), else unlinked at once with the signals that would end
// us held off meanwhile. It goes when its last descriptor closes, whatever ends the program.
// The descriptor, or -1 with errno set.
int PassingFile();

// Why PassingFile failed with `error`, in words that name the directory and where it came from,
// so a TMPDIR that names no usable directory is plain to see.
std::string PassingFileFailure(int error);

}  // namespace orivane
