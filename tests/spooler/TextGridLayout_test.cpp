// The layout for a text-only printer's filter, which counts its page in columns and lines: the
// banner centred across, whole letters a page, the user's margins kept where the filter can take
// them and set aside where not.
#include "spooler/TextGridLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orivane {
namespace {

struct GridCase {
  const char* name;
  TextGrid grid;
  TextShape shape;
  std::map<std::string, std::string> user;
  PrintOptions options;
  std::vector<std::string> setAside;
};

class GridLayout : public testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, CentresWholeLettersInColumnsAndLines) {
  const GridCase& c = GetParam();
  const TextLayout layout = ChooseGridLayout(c.grid, c.shape, c.user);
  EXPECT_EQ(layout.options, c.options);
  EXPECT_EQ(layout.setAside, c.setAside);
}

// Letter on a generic text-only printer: 80 columns, 66 lines. A letter at scale 1 is 21 columns
// wide and 9 lines long with its empty line: seven a page, 63 lines, 3 to spare.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    testing::Values(
        GridCase{
            "Letter",
            {80, 66},
            {21, 9},
            {},
            {{"page-left", "29"}, {"page-right", "30"}, {"page-top", "1"}, {"page-bottom", "2"}},
            {}},
        GridCase{
            "ScaleThreeOnA4",
            {80, 70},
            {72, 25},
            {},
            {{"page-left", "4"}, {"page-right", "4"}, {"page-top", "10"}, {"page-bottom", "10"}},
            {}},
        // The user's left margin stays theirs, and the right one takes what is left.
        GridCase{"UsersLeftMargin",
                 {80, 66},
                 {21, 9},
                 {{"page-left", "10"}},
                 {{"page-right", "49"}, {"page-top", "1"}, {"page-bottom", "2"}},
                 {}},
        // Their top and bottom leave 56 lines: six letters.
        GridCase{"UsersTopAndBottom",
                 {80, 66},
                 {21, 9},
                 {{"page-top", "5"}, {"page-bottom", "5"}},
                 {{"page-left", "29"}, {"page-right", "30"}},
                 {}},
        // Out of its range, or no whole number: set aside, and laid out as if not set.
        GridCase{
            "UsersMarginOutOfRange",
            {80, 66},
            {21, 9},
            {{"page-left", "9999"}},
            {{"page-left", "29"}, {"page-right", "30"}, {"page-top", "1"}, {"page-bottom", "2"}},
            {"page-left=9999 is outside 0 to 40 columns"}},
        GridCase{
            "UsersMarginInPoints",
            {80, 66},
            {21, 9},
            {{"page-top", "36.5"}},
            {{"page-left", "29"}, {"page-right", "30"}, {"page-top", "1"}, {"page-bottom", "2"}},
            {"page-top=36.5 is not a whole number of lines"}},
        // Wider than the page, or a letter longer than it: from the edge, as near as it goes.
        GridCase{"WiderThanThePage",
                 {80, 66},
                 {120, 9},
                 {},
                 {{"page-left", "0"}, {"page-right", "0"}, {"page-top", "1"}, {"page-bottom", "2"}},
                 {}},
        GridCase{
            "LetterLongerThanAPage",
            {80, 20},
            {21, 25},
            {},
            {{"page-left", "29"}, {"page-right", "30"}, {"page-top", "0"}, {"page-bottom", "0"}},
            {}},
        // Text that is not letters of one height: only centred across.
        GridCase{
            "NotLetters",
            {80, 66},
            {40, 0},
            {},
            {{"page-left", "20"}, {"page-right", "20"}, {"page-top", "0"}, {"page-bottom", "0"}},
            {}},
        GridCase{"NoGrid", {0, 0}, {21, 9}, {}, {}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
