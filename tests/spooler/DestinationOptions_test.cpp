// Reading what lpoptions says of a destination: the options set for it, and its page.
#include "spooler/DestinationOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace orivane {
namespace {

using Options = std::map<std::string, std::string>;

// One listing and the whole map it must give; an option too many fails as surely as one missing.
struct ListCase {
  const char* name;
  const char* listing;
  Options options;
};

class OptionLists : public testing::TestWithParam<ListCase> {};

TEST_P(OptionLists, WordsAreNameAndValue) {
  EXPECT_EQ(ParseOptionList(GetParam().listing), GetParam().options);
}

// Either kind of quote, or a backslash, keeps a space inside a value, and the quotes and backslash
// themselves are dropped. A name without an equals sign is kept with an empty value, and a comma
// does not split a value: none,none stays one string. The newline that ends a listing is not part
// of the last value.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionLists,
    testing::Values(
        ListCase{
            "Plain", "copies=1 lpi=8 media=A4\n", {{"copies", "1"}, {"lpi", "8"}, {"media", "A4"}}},
        ListCase{
            "Quoted",
            "printer-make-and-model='Orivane PDF' printer-info=\"a b\" lpi=5",
            {{"printer-make-and-model", "Orivane PDF"}, {"printer-info", "a b"}, {"lpi", "5"}}},
        ListCase{"Escaped",
                 "printer-location=Room\\ 4 cpi=12",
                 {{"printer-location", "Room 4"}, {"cpi", "12"}}},
        ListCase{"NameAlone",
                 "printer-location landscape",
                 {{"printer-location", ""}, {"landscape", ""}}},
        ListCase{"ListValue", "job-sheets=none,none", {{"job-sheets", "none,none"}}},
        ListCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(DefaultDestination, IsTheNameLpstatGives) {
  EXPECT_EQ(DefaultDestinationFrom("system default destination: pdf\n"), "pdf");
  // An instance after the slash stays part of the name.
  EXPECT_EQ(DefaultDestinationFrom("system default destination: pdf/banner\n"), "pdf/banner");
  // A capital first letter is accepted, but the line with that letter missing, below, is not.
  EXPECT_EQ(DefaultDestinationFrom("System default destination: mine\n"), "mine");
  // This holds the same words but no colon and name after them, so it must give nothing rather
  // than an empty name.
  EXPECT_EQ(DefaultDestinationFrom("no system default destination\n"), std::nullopt);
  EXPECT_EQ(DefaultDestinationFrom("ystem default destination: x\n"), std::nullopt);
  EXPECT_EQ(DefaultDestinationFrom(""), std::nullopt);
}

// One option to a line: its name, a slash and a label, then the choices after the colon, with a
// star on the one in force. PageRegion stands before PageSize and has no star, so a search that
// ran on into the next line would be caught.
constexpr char kDriverListing[] =
    "PageRegion/Page Region: Letter A4\n"
    "PageSize/Media Size: Letter *A4 Legal\n"
    "Duplex/2-Sided Printing: *None DuplexNoTumble\n";

TEST(DriverOptions, TheMarkedChoiceOfTheNamedOption) {
  EXPECT_EQ(MarkedChoice(kDriverListing, "PageSize"), "A4");
  EXPECT_EQ(MarkedChoice(kDriverListing, "Duplex"), "None");
  EXPECT_EQ(MarkedChoice(kDriverListing, "PageRegion"), std::nullopt);  // none marked
  // The name must match whole: Page begins both PageRegion and PageSize but is neither.
  EXPECT_EQ(MarkedChoice(kDriverListing, "Page"), std::nullopt);
  // The label may be absent; the name then ends at the colon.
  EXPECT_EQ(MarkedChoice("PageSize: *Custom.300x400\n", "PageSize"), "Custom.300x400");
  EXPECT_EQ(MarkedChoice("", "PageSize"), std::nullopt);
}

// Tells by the page's width alone which source won: in points, A4 is 595 wide, and Letter and
// Legal are both 612. With kDriverListing marking A4, 595 means the driver's choice was taken and
// 612 the user's. An empty width means that no page is found at all.
struct PageCase {
  const char* name;
  Options options;
  const char* driverListing;
  std::optional<double> width;
  // Null when no note may be made; otherwise the exact text of the only note.
  const char* setAside = nullptr;  // the note on a size passed over
};

class DestinationPage : public testing::TestWithParam<PageCase> {};

TEST_P(DestinationPage, TheUsersChoiceFirstThenTheDrivers) {
  std::vector<std::string> setAside;
  const std::optional<PageSize> page =
      DestinationPageSize(GetParam().options, GetParam().driverListing, setAside);
  if (GetParam().setAside) {
    // Fatal, since the next line reads the first note.
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(setAside[0], GetParam().setAside);
  } else {
    // The first note is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(setAside.empty()) << setAside[0];
  }
  // Must stop the test on a mismatch: the width is dereferenced below on the strength of the page
  // being there.
  ASSERT_EQ(page.has_value(), GetParam().width.has_value());
  if (page) {
    EXPECT_EQ(page->width, *GetParam().width);
  }
}

// Words in media are tried in turn: tray1 names no size and is skipped without a note, then Legal
// is taken. A custom size that is zero, huge, infinite or not a number is skipped with a note, and
// the search goes on: Custom.nanx300,Letter still gives 612, and a bad user's size with nothing
// after it falls back to the driver's 595. When the driver's own size is the bad one nothing is
// left, so there is no page.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestinationPage,
    testing::Values(
        PageCase{"DriverDefault", {}, kDriverListing, 595},
        PageCase{"UsersMedia", {{"media", "Letter"}}, kDriverListing, 612},
        PageCase{"UsersMediaWithTray", {{"media", "tray1,Legal"}}, kDriverListing, 612},
        PageCase{"UsersPageSize", {{"PageSize", "Letter"}}, kDriverListing, 612},
        PageCase{"UnknownMediaFallsBack", {{"media", "photo"}}, kDriverListing, 595},
        PageCase{"NoDriverOptions", {}, "", std::nullopt},
        PageCase{"NothingMarked", {}, "PageSize/Media Size: Letter A4\n", std::nullopt},
        // Sizes that are no sheet are passed over, with a note.
        PageCase{"MediaHuge",
                 {{"media", "Custom.1e300x1e300"}},
                 kDriverListing,
                 595,
                 "media=Custom.1e300x1e300 names no sheet of 1 to 1000 inches"},
        PageCase{"MediaInfinite",
                 {{"media", "Custom.infxinf"}},
                 kDriverListing,
                 595,
                 "media=Custom.infxinf names no sheet of 1 to 1000 inches"},
        PageCase{"MediaNan",
                 {{"media", "Custom.nanx300,Letter"}},
                 kDriverListing,
                 612,
                 "media=Custom.nanx300 names no sheet of 1 to 1000 inches"},
        PageCase{"PageSizeNone",
                 {{"PageSize", "Custom.0x0"}},
                 kDriverListing,
                 595,
                 "PageSize=Custom.0x0 names no sheet of 1 to 1000 inches"},
        PageCase{"DriversHuge",
                 {},
                 "PageSize/Media Size: *Custom.1e300x1e300in\n",
                 std::nullopt,
                 "the driver's PageSize=Custom.1e300x1e300in names no sheet of 1 to 1000 inches"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Which destinations get the picture: those whose driver makes print of a PDF. A raw queue would
// hand the PDF's bytes to the printer as they are.
struct DriverCase {
  const char* name;
  Options options;
  // Blank text here stands for a destination without a driver.
  const char* driverListing;
  bool takesPdf;
};

class DriverTakes : public testing::TestWithParam<DriverCase> {};

TEST_P(DriverTakes, PdfWhereTheDestinationHasADriver) {
  EXPECT_EQ(DriverTakesPdf(GetParam().options, GetParam().driverListing), GetParam().takesPdf);
}

// A listing is enough even when the model is unknown, but it does not outweigh a raw model or the
// raw option. That option counts as set when named without a value, and only the value false among
// these cases turns it off. A listing of nothing but white space counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverTakes,
    testing::Values(
        DriverCase{"Driver", {{"printer-make-and-model", "Orivane PDF"}}, kDriverListing, true},
        DriverCase{"DriverOfUnknownModel", {}, "PageSize/Media Size: *A4 Letter\n", true},
        // lpoptions -l lists nothing, and says so on its errors only, for a queue without a PPD.
        DriverCase{"RawQueue", {{"printer-make-and-model", "Local Raw Printer"}}, "", false},
        DriverCase{"NoDriverListed", {}, " \n", false},
        DriverCase{"RawModelWithAListing",
                   {{"printer-make-and-model", "Local Raw Printer"}},
                   kDriverListing,
                   false},
        // lpoptions -p NAME -o raw: every job of the user's goes to the printer as it is.
        DriverCase{"RawSetByTheUser", {{"raw", "true"}}, kDriverListing, false},
        DriverCase{"RawNamedAlone", {{"raw", ""}}, kDriverListing, false},
        DriverCase{"RawSetOff", {{"raw", "false"}}, kDriverListing, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
