#pragma once

#include <string>

namespace orivane {

// What --help shows: usage, every option, the ways of starting, the environment.
std::string HelpText();

// What --version shows: name and version, then the licence.
std::string VersionText();

}  // namespace orivane
