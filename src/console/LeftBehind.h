#pragma once

namespace orivane {

// Threads the run did not wait for, stuck where it could not reach them (a sound device that no
// longer answers). While one may still run, the process is ended without its exit handlers: a
// library's handler could wait on what that thread holds.
void NoteThreadLeftBehind();
bool ThreadLeftBehind();

}  // namespace orivane
