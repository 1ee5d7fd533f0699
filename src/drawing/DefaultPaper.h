#pragma once

namespace orivane::drawing {

struct Sheet {
  double width = 0;  // points
  double length = 0;
};

// The system's paper as libpaper has it: PAPERSIZE, else the file PAPERCONF names or
// /etc/papersize, else libpaper's own default.
Sheet DefaultPaper();

}  // namespace orivane::drawing
