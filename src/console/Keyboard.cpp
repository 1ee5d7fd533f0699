/*
 * Hands out queued keys oldest first, moving each out before its slot is popped.
 */
#include "console/Keyboard.h"

#include <utility>

namespace orivane {

Bytes Keyboard::PollKey() {
  if (queue_.empty()) return {};
  Bytes key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

}  // namespace orivane
