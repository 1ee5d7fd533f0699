#include "drawing/InkOutlines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orivane::drawing {
namespace {

// A grid drawn as rows of '#' (ink) and '.'.
InkGrid Grid(const std::vector<std::string>& rows) {
  InkGrid grid{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows) {
    for (const char cell : row) grid.ink.push_back(cell == '#' ? 1 : 0);
  }
  return grid;
}

// Whether the centre of cell (x, y) is inside the outlines under the even-odd rule: a ray to the
// right crosses an odd number of their upright edges.
bool InsideEvenOdd(const std::vector<Outline>& outlines, int x, int y) {
  const double px = x + 0.5;
  const double py = y + 0.5;
  bool inside = false;
  for (const Outline& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Corner a = outline[i];
      const Corner b = outline[(i + 1) % outline.size()];
      if (a.x != b.x) continue;
      if ((a.y < py) != (b.y < py) && a.x > px) inside = !inside;
    }
  }
  return inside;
}

// Every area's outlines, filled by the even-odd rule, cover exactly that area's cells, and the
// areas together cover exactly the ink.
void ExpectAreasCoverTheInk(const InkGrid& grid) {
  const auto areas = InkAreas(grid);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      int covering = 0;
      for (const auto& area : areas) covering += InsideEvenOdd(area, x, y) ? 1 : 0;
      EXPECT_EQ(covering, grid.At(x, y) ? 1 : 0) << "cell " << x << "," << y;
    }
  }
}

struct AreaCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::size_t> outlinesPerArea;  // an area's outer outline and its holes
};

class InkAreasOf : public testing::TestWithParam<AreaCase> {};

TEST_P(InkAreasOf, AreTheFourConnectedShapesWithTheirHoles) {
  const InkGrid grid = Grid(GetParam().rows);
  const auto areas = InkAreas(grid);
  std::vector<std::size_t> counts;
  for (const auto& area : areas) counts.push_back(area.size());
  EXPECT_EQ(counts, GetParam().outlinesPerArea);
  ExpectAreasCoverTheInk(grid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InkAreasOf,
    testing::Values(
        AreaCase{"Empty", {"...", "..."}, {}}, AreaCase{"OneCell", {"#"}, {1}},
        AreaCase{"Bar", {"####"}, {1}}, AreaCase{"Ring", {"###", "#.#", "###"}, {2}},
        AreaCase{"TwoHoles", {"#####", "#.#.#", "#####"}, {3}},
        // Cells touching at a corner only are two shapes: a cutter cuts them apart.
        AreaCase{"Diagonal", {"#.", ".#"}, {1, 1}},
        AreaCase{"RingWithAnIslandInside", {"#####", "#...#", "#.#.#", "#...#", "#####"}, {2, 1}},
        // A hole that touches the outside at a corner is still a hole of its own.
        AreaCase{"HoleAtACorner", {"##.", "#.#", "###"}, {1}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(InkAreas, OutlinesHaveOnlyTheirCorners) {
  const auto areas = InkAreas(Grid({"####", "####"}));
  ASSERT_EQ(areas.size(), 1u);
  ASSERT_EQ(areas[0].size(), 1u);
  EXPECT_EQ(areas[0][0].size(), 4u) << "a rectangle is four corners, not one per cell edge";
}

TEST(InkAreas, CoverAnyPatternOfInkExactly) {
  std::mt19937 random(19);
  for (int round = 0; round < 200; ++round) {
    InkGrid grid{8, 12, std::vector<std::uint8_t>(96)};
    for (auto& cell : grid.ink) cell = random() % 2 == 0 ? 1 : 0;
    ExpectAreasCoverTheInk(grid);
    if (testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace orivane::drawing
