/*
 * Turns the name a user gives into a font file, and lists what is there to be named. Both go
 * through the same two places, the console font folder and the Unifont file, which are looked up
 * afresh on each call. Listing starts from file names in the folder, then sends each name back
 * through ConsoleFontPath, so a listed path is the one the name would lead to.
 */
#include "fonts/FontPlaces.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "errors/ShellQuote.h"
#include "fonts/FontFile.h"

namespace orivane {

namespace {

constexpr const char* kFallbackFonts[] = {
    "Uni2-VGA8",      "Uni1-VGA8",    "Lat15-VGA8",       "Lat2-VGA8",   "Lat38-VGA8",
    "Lat7-VGA8",      "CyrSlav-VGA8", "FullCyrSlav-VGA8", "CyrKoi-VGA8", "Greek-VGA8",
    "FullGreek-VGA8", "Hebrew-VGA8",  "Arabic-VGA8",
};

// A console font's file names, the packed form first, as Debian ships them.
constexpr const char* kSuffixes[] = {".psf.gz", ".psfu.gz", ".psf", ".psfu"};

// A variable set to nothing counts as not set.
std::string FromEnvironment(const char* name, const char* otherwise) {
  const char* const value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A console font's name: its file's name without the suffix; empty for any other file.
std::string FontName(const std::string& file) {
  // No suffix here is the ending of another, so the order does not matter: "A.psf.gz" can only
  // give "A". A file named just ".psf" gives no name.
  for (const char* suffix : kSuffixes) {
    const std::string_view end(suffix);
    if (file.size() > end.size() && file.ends_with(end))
      return file.substr(0, file.size() - end.size());
  }
  return {};
}

}  // namespace

std::string ConsoleFontFolder() {
  return FromEnvironment("ORIVANE_CONSOLE_FONTS", "/usr/share/consolefonts");
}

std::string UnifontFile() {
  return FromEnvironment("ORIVANE_UNIFONT", "/usr/share/unifont/unifont.hex");
}

std::span<const char* const> FallbackFontNames() { return kFallbackFonts; }

std::string ConsoleFontPath(const std::string& name) {
  // A slash would let the name reach outside the folder, and an empty name would match a file
  // called just ".psf.gz".
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const std::string folder = ConsoleFontFolder() + "/";
  for (const char* suffix : kSuffixes) {
    if (std::string path = folder + name + suffix; IsFile(path)) return path;
  }
  return {};
}

FontPlace FindFont(const std::string& nameOrPath) {
  if (nameOrPath.find('/') == std::string::npos) {
    if (nameOrPath == "unifont") {
      if (IsFile(UnifontFile())) return {UnifontFile(), {}};
      return {{},
              "GNU Unifont is not installed (" + ShellQuoted(UnifontFile(), Quoting::kAlways) +
                  "): the package unifont has it"};
    }
    if (std::string path = ConsoleFontPath(nameOrPath); !path.empty()) return {path, {}};
    // A file in the current folder, named without a path.
    struct stat status {};
    // Being there is enough at this point; ReadFontFile refuses what is not a regular file.
    if (::stat(nameOrPath.c_str(), &status) == 0) return {nameOrPath, {}};
    return {{},
            "there is no font " + ShellQuoted(nameOrPath, Quoting::kAlways) +
                ": 'orivane --list-fonts' lists those installed (the packages "
                "console-setup-linux and unifont have more)"};
  }
  // A path with a slash is not checked, so a missing file first shows as a problem on reading.
  return {nameOrPath, {}};
}

std::vector<std::string> InstalledFontNames() {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(ConsoleFontFolder().c_str()),
                                                   &::closedir);
  // Null when the folder cannot be opened, which leaves no console fonts rather than an error.
  if (folder) {
    while (const dirent* entry = ::readdir(folder.get())) {
      if (std::string name = FontName(entry->d_name); !name.empty()) names.push_back(name);
    }
  }
  // A font present as both A.psf and A.psf.gz is found twice; sorting puts the two side by side,
  // as std::unique needs. Unifont goes in afterwards so that it stays at the head.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (IsFile(UnifontFile())) names.insert(names.begin(), "unifont");
  return names;
}

std::vector<ListedFont> InstalledFonts() {
  std::vector<ListedFont> listed;
  for (const std::string& name : InstalledFontNames()) {
    ListedFont font;
    font.name = name;
    font.path = name == "unifont" ? UnifontFile() : ConsoleFontPath(name);
    // The folder was searched by name alone; a directory called "A.psf" has no path here and is
    // dropped.
    if (font.path.empty()) continue;
    const FontRead read = ReadFontFile(font.path);
    if (read.font) {
      font.height = read.font->Height();
      font.characters = read.font->Characters();
    } else {
      font.problem = read.problem;
    }
    listed.push_back(std::move(font));
  }
  return listed;
}

}  // namespace orivane
