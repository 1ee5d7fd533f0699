/*
 * One process-wide flag that code here only raises; atomic, so threads need no lock.
 */
#include "console/LeftBehind.h"

#include <atomic>

namespace orivane {

namespace {

std::atomic<bool> leftBehind{false};

}  // namespace

void NoteThreadLeftBehind() { leftBehind = true; }

bool ThreadLeftBehind() { return leftBehind; }

}  // namespace orivane
