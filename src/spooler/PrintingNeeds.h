#pragma once

#include <string>
#include <vector>

namespace orivane {

// What printing needs, and how to list and choose a destination: the lines said after the
// spooler has refused a job, by every program that prints, each behind its own prefix. None is
// longer than 70 columns, so that with "orivane: " in front it still stays off the last column of
// an 80-column screen.
const std::vector<std::string>& PrintingNeeds();

}  // namespace orivane
