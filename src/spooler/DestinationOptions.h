#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/PageLayout.h"

namespace orivane {

// The destination named in `lpstat -d`'s answer in the C locale ("system default destination:
// NAME", or "System ..." when the default is the user's own), if it names one.
std::optional<std::string> DefaultDestinationFrom(std::string_view answer);

// The options of a destination as `lpoptions` lists them: name=value words, a value quoted with
// ' or " or with backslash escapes where it holds blanks; a word without = is a name alone.
std::map<std::string, std::string> ParseOptionList(std::string_view listing);

// The marked choice of one option in the listing `lpoptions -l` gives, one option a line:
// "PageSize/Media Size: Letter *A4 Legal".
std::optional<std::string> MarkedChoice(std::string_view listing, std::string_view option);

// The destination's page: the media or PageSize set for it, else the marked PageSize of its
// driver's options. A name of a size that is not a usable sheet (IsUsablePage) is passed over,
// and noted in `setAside` (as OutOfRange words).
std::optional<PageSize> DestinationPageSize(const std::map<std::string, std::string>& options,
                                            std::string_view driverListing,
                                            std::vector<std::string>& setAside);

// Whether a destination with these options set (as lpoptions -p lists them) and this listing of its
// driver's options (lpoptions -p NAME -l) makes print of a PDF through a driver. A raw queue has
// no driver (its listing is empty, its make and model "Local Raw Printer") and would hand the PDF's
// bytes to the printer as they are; so does any queue whose user has set "raw" for it.
bool DriverTakesPdf(const std::map<std::string, std::string>& options,
                    std::string_view driverListing);

}  // namespace orivane
