// The text filter's layout for a banner: what page a media name stands for, and options under
// which the filter's own arithmetic gives whole letters on every page and the widest line across.
#include "spooler/PageLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orivane {
namespace {

struct SizeCase {
  const char* name;
  const char* media;
  std::optional<PageSize> size;
};

class PageSizeNames : public testing::TestWithParam<SizeCase> {};

TEST_P(PageSizeNames, NameGivesTheSheetInPoints) {
  const std::optional<PageSize> size = PageSizeFromName(GetParam().media);
  ASSERT_EQ(size.has_value(), GetParam().size.has_value());
  if (!size) return;
  EXPECT_NEAR(size->width, GetParam().size->width, 0.01);
  EXPECT_NEAR(size->length, GetParam().size->length, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageSizeNames,
    testing::Values(SizeCase{"A4", "A4", PageSize{595, 842}},
                    SizeCase{"LetterAnyCase", "letter", PageSize{612, 792}},
                    SizeCase{"Legal", "Legal", PageSize{612, 1008}},
                    SizeCase{"Suffix", "A4.Fullbleed", PageSize{595, 842}},
                    SizeCase{"PwgMillimetres", "iso_a4_210x297mm", PageSize{595.28, 841.89}},
                    SizeCase{"PwgInches", "na_letter_8.5x11in", PageSize{612, 792}},
                    SizeCase{"CustomPoints", "Custom.300x400", PageSize{300, 400}},
                    SizeCase{"CustomCentimetres", "Custom.21x29.7cm", PageSize{595.28, 841.89}},
                    SizeCase{"Unknown", "Postcard", std::nullopt},
                    SizeCase{"PwgWithoutUnit", "iso_a4_210x297", std::nullopt},
                    SizeCase{"CustomBroken", "Custom.300", std::nullopt},
                    SizeCase{"Empty", "", std::nullopt}),
    [](const auto& instance) { return std::string(instance.param.name); });

using Options = std::map<std::string, std::string>;

// What the filter makes of the options: its counts of columns and lines, worked out as it does
// (margins in float, then rounded down).
struct FilterPage {
  double cpi = 10;
  double lpi = 6;
  double left = 18, right = 18, top = 36, bottom = 36;
  int columns = 0;
  int lines = 0;
};

FilterPage AsTheFilterSeesIt(PageSize page, const Options& options) {
  FilterPage seen;
  auto number = [&](const char* name, double& value) {
    const auto found = options.find(name);
    if (found != options.end()) value = std::stod(found->second);
  };
  number("cpi", seen.cpi);
  number("lpi", seen.lpi);
  number("page-left", seen.left);
  number("page-right", seen.right);
  number("page-top", seen.top);
  number("page-bottom", seen.bottom);
  const float pageLeft = static_cast<float>(seen.left);
  const float pageRight = static_cast<float>(page.width) - static_cast<float>(seen.right);
  const float pageBottom = static_cast<float>(seen.bottom);
  const float pageTop = static_cast<float>(page.length) - static_cast<float>(seen.top);
  seen.columns = static_cast<int>((pageRight - pageLeft) / 72.0 * seen.cpi);
  seen.lines = static_cast<int>((pageTop - pageBottom) / 72.0 * seen.lpi);
  return seen;
}

// The user's options and ours together, as lp hands them to the filter.
Options Together(const Options& user, const PrintOptions& ours) {
  Options all = user;
  for (const auto& [name, value] : ours) {
    EXPECT_EQ(user.count(name), 0u) << name << " is the user's and was given again";
    all[name] = value;
  }
  return all;
}

struct Sheet {
  const char* name;
  PageSize size;
};

const Sheet kSheets[] = {
    {"A4", {595, 842}}, {"Letter", {612, 792}},   {"Legal", {612, 1008}},     {"A5", {420, 595}},
    {"A6", {297, 420}}, {"Tabloid", {792, 1224}}, {"PwgA4", {595.28, 841.89}}};

class BannerLayout : public testing::TestWithParam<std::tuple<Sheet, int>> {};

TEST_P(BannerLayout, EveryPageHoldsWholeLettersAndTheLinesFitAcross) {
  const auto& [sheet, scale] = GetParam();
  const int widestLine = 36 + 12 * scale;
  const int letterLines = 8 * scale + 1;
  const TextShape shape{static_cast<std::uint64_t>(widestLine),
                        static_cast<std::uint64_t>(letterLines)};
  const PrintOptions ours = ChooseTextLayout(sheet.size, shape, {}).options;
  const FilterPage seen = AsTheFilterSeesIt(sheet.size, Together({}, ours));

  EXPECT_GE(seen.columns, widestLine);
  EXPECT_GE(seen.lines, letterLines);
  EXPECT_EQ(seen.lines % letterLines, 0) << seen.lines << " lines at " << seen.lpi;
  // Never denser than the filter's six lines to the inch while one letter fits at six, and no
  // page holds fewer letters than six to the inch would give it.
  const int lettersAtSix = static_cast<int>((sheet.size.length - 72) / 12) / letterLines;
  if (lettersAtSix >= 1) {
    EXPECT_LE(seen.lpi, 6.0);
    EXPECT_EQ(seen.lines / letterLines, lettersAtSix);
  }
  // Centred across, within the filter's quarter-inch margins.
  EXPECT_NEAR(seen.left, seen.right, 0.01);
  EXPECT_GE(seen.left, 18.0);
}

INSTANTIATE_TEST_SUITE_P(Sheets, BannerLayout,
                         testing::Combine(testing::ValuesIn(kSheets), testing::Values(1, 2, 3)),
                         [](const auto& instance) {
                           return std::string(std::get<0>(instance.param).name) + "Scale" +
                                  std::to_string(std::get<1>(instance.param));
                         });

TEST(BannerLayoutOnA4, TwoLettersAPageSpreadToFillIt) {
  const PrintOptions ours = ChooseTextLayout({595, 842}, TextShape{72, 25}, {}).options;
  EXPECT_EQ(ours, (PrintOptions{{"cpi", "10"},
                                {"page-left", "36.5"},
                                {"page-right", "36.5"},
                                {"lpi", "4.72"},
                                {"page-top", "36"},
                                {"page-bottom", "36"}}));
}

struct UserCase {
  const char* name;
  PageSize page;
  TextShape shape;
  Options user;
  PrintOptions expected;  // ours, in order
};

class UserOptions : public testing::TestWithParam<UserCase> {};

TEST_P(UserOptions, AreKeptAndWhatIsChosenWorksAroundThem) {
  const UserCase& c = GetParam();
  const TextLayout layout = ChooseTextLayout(c.page, c.shape, c.user);
  const PrintOptions& ours = layout.options;
  EXPECT_TRUE(layout.setAside.empty()) << layout.setAside.front();
  EXPECT_EQ(ours, c.expected);
  if (c.shape.letterLines == 0) return;
  // The filter turns the page before it lays the text out.
  const PageSize turned =
      c.user.count("landscape") ? PageSize{c.page.length, c.page.width} : c.page;
  const FilterPage seen = AsTheFilterSeesIt(turned, Together(c.user, ours));
  if (ours.size() > 3) {
    EXPECT_EQ(seen.lines % static_cast<int>(c.shape.letterLines), 0) << seen.lines;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserOptions,
    testing::Values(
        // Their pitch: three letters of 25 lines fit in 85 lines at 8 to the inch; the margins
        // share what is left of the page.
        UserCase{"TheirLpi",
                 {595, 842},
                 {72, 25},
                 {{"lpi", "8"}},
                 {{"cpi", "10"},
                  {"page-left", "36.5"},
                  {"page-right", "36.5"},
                  {"page-top", "81.25"},
                  {"page-bottom", "81.25"}}},
        UserCase{"TheirLpiAndTop",
                 {595, 842},
                 {72, 25},
                 {{"lpi", "8"}, {"page-top", "50"}},
                 {{"cpi", "10"},
                  {"page-left", "36.5"},
                  {"page-right", "36.5"},
                  {"page-bottom", "112.5"}}},
        // Their margins: the pitch fills the room they leave.
        UserCase{"TheirMargins",
                 {595, 842},
                 {72, 25},
                 {{"page-top", "100"}, {"page-bottom", "100"}},
                 {{"cpi", "10"}, {"page-left", "36.5"}, {"page-right", "36.5"}, {"lpi", "5.66"}}},
        UserCase{"EverythingTheirs",
                 {595, 842},
                 {72, 25},
                 {{"cpi", "12"},
                  {"lpi", "8"},
                  {"page-left", "20"},
                  {"page-right", "20"},
                  {"page-top", "20"},
                  {"page-bottom", "20"}},
                 {}},
        // Their pitch across: centred for it.
        UserCase{"TheirCpi",
                 {612, 792},
                 {72, 0},
                 {{"cpi", "12"}},
                 {{"page-left", "88.5"}, {"page-right", "88.5"}}},
        UserCase{"TheirLeftMargin",
                 {612, 792},
                 {72, 0},
                 {{"page-left", "50"}},
                 {{"cpi", "10"}, {"page-right", "18"}}},
        // Turned a quarter: the long side runs across.
        UserCase{"Landscape",
                 {595, 842},
                 {72, 25},
                 {{"landscape", "true"}},
                 {{"cpi", "10"},
                  {"page-left", "160"},
                  {"page-right", "160"},
                  {"lpi", "3.51"},
                  {"page-top", "36"},
                  {"page-bottom", "36"}}},
        // Lines too wide for ten to the inch: narrower characters.
        UserCase{"WideLines",
                 {595, 842},
                 {144, 25},
                 {},
                 {{"cpi", "18.62"},
                  {"page-left", "18.12"},
                  {"page-right", "18.12"},
                  {"lpi", "4.72"},
                  {"page-top", "36"},
                  {"page-bottom", "36"}}},
        // Not letters: only the width is looked after.
        UserCase{"PlainText",
                 {612, 792},
                 {80, 0},
                 {},
                 {{"cpi", "10.07"}, {"page-left", "18.21"}, {"page-right", "18.21"}}},
        UserCase{"NothingToPrint", {612, 792}, {0, 0}, {}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A user's layout option that is not a number in its range stays the user's (lp applies it as it
// is), is set aside with a note that names it, and what is chosen is what would be chosen without
// it. Nothing chosen is out of its range.
struct OutOfRangeCase {
  const char* name;
  const char* option;
  const char* value;
  const char* note;  // how the note begins
};

// The range each of our options has on `page`, as the filter is to get it.
void ExpectInRange(const PrintOptions& ours, PageSize page) {
  for (const auto& [name, value] : ours) {
    const double number = std::stod(value);
    const double greatest = name == "cpi" || name == "lpi"                ? 100
                            : name == "page-left" || name == "page-right" ? page.width / 2
                                                                          : page.length / 2;
    const double least = name == "cpi" || name == "lpi" ? 1 : 0;
    EXPECT_TRUE(std::isfinite(number) && number >= least && number <= greatest)
        << name << "=" << value;
  }
}

class OutOfRangeOptions : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRangeOptions, StayTheUsersAndAreLaidOutAround) {
  const OutOfRangeCase& c = GetParam();
  const PageSize a4{595, 842};
  const TextShape shape{72, 25};
  const TextLayout layout = ChooseTextLayout(a4, shape, {{c.option, c.value}});

  PrintOptions withoutIt;
  for (const auto& option : ChooseTextLayout(a4, shape, {}).options) {
    if (option.first != c.option) withoutIt.push_back(option);
  }
  EXPECT_EQ(layout.options, withoutIt);
  ExpectInRange(layout.options, a4);
  ASSERT_EQ(layout.setAside.size(), 1u);
  EXPECT_TRUE(layout.setAside[0].starts_with(c.note)) << layout.setAside[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangeOptions,
    testing::Values(OutOfRangeCase{"LpiNan", "lpi", "nan", "lpi=nan is outside 1 to 100"},
                    OutOfRangeCase{"LpiInfinite", "lpi", "inf", "lpi=inf is outside 1 to 100"},
                    OutOfRangeCase{"LpiHuge", "lpi", "1e300", "lpi=1e300 is outside 1 to 100"},
                    OutOfRangeCase{"LpiZero", "lpi", "0", "lpi=0 is outside 1 to 100"},
                    OutOfRangeCase{"CpiNegative", "cpi", "-1", "cpi=-1 is outside 1 to 100"},
                    OutOfRangeCase{"CpiTooFine", "cpi", "101", "cpi=101 is outside 1 to 100"},
                    OutOfRangeCase{"LeftInfinite", "page-left", "inf",
                                   "page-left=inf is outside 0 to 297.5 points"},
                    OutOfRangeCase{"RightNan", "page-right", "nan",
                                   "page-right=nan is outside 0 to 297.5 points"},
                    OutOfRangeCase{"TopHugelyNegative", "page-top", "-1e300",
                                   "page-top=-1e300 is outside 0 to 421 points"},
                    OutOfRangeCase{"BottomPastHalfThePage", "page-bottom", "500",
                                   "page-bottom=500 is outside 0 to 421 points"},
                    OutOfRangeCase{"LpiNotANumber", "lpi", "8lpi", "lpi=8lpi is not a number"},
                    OutOfRangeCase{"ControlCharactersShownAsQuestionMarks", "cpi", "\x1b[2J",
                                   "cpi=?[2J is not a number"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Shapes a file of any size can have, and sheets at the ends of the range: whatever cannot be
// done within the ranges is left to the filter.
struct ExtremeCase {
  const char* name;
  PageSize page;
  TextShape shape;
};

class ExtremeLayouts : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeLayouts, ChooseOnlyValuesInRange) {
  const ExtremeCase& c = GetParam();
  const TextLayout layout = ChooseTextLayout(c.page, c.shape, {});
  ExpectInRange(layout.options, c.page);
  EXPECT_TRUE(layout.setAside.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeLayouts,
    testing::Values(ExtremeCase{"LongestLine", {595, 842}, {UINT64_MAX, 25}},
                    ExtremeCase{"TallestLetters", {595, 842}, {72, UINT64_MAX}},
                    ExtremeCase{"LineTooLongForTheFinestPitch", {595, 842}, {1000, 25}},
                    ExtremeCase{"SmallestSheet", {72, 72}, {72, 25}},
                    ExtremeCase{"LargestSheet", {72000, 72000}, {72, 25}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Sheets outside 1 to 1000 inches a side, or not numbers at all, get no layout.
TEST(UnusablePages, GetNoLayout) {
  for (const PageSize page :
       {PageSize{71, 842}, PageSize{595, 72001}, PageSize{1e300, 1e300},
        PageSize{INFINITY, INFINITY}, PageSize{NAN, 842}, PageSize{0, 0}, PageSize{-595, 842}}) {
    EXPECT_FALSE(IsUsablePage(page)) << page.width << "x" << page.length;
    EXPECT_TRUE(ChooseTextLayout(page, {72, 25}, {}).options.empty());
  }
  EXPECT_TRUE(IsUsablePage({72, 72000}));
}

}  // namespace
}  // namespace orivane
