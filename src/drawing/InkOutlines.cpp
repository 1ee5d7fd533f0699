#include "drawing/InkOutlines.h"

#include <cstddef>
#include <map>
#include <utility>

namespace orivane::drawing {

namespace {

struct Edge {
  Corner from;
  Corner to;
  bool used = false;
};

// The cells of the area that holds (x, y), marked in `area` with `label`.
std::vector<std::pair<int, int>> FloodArea(const InkGrid& grid, int x, int y, int label,
                                           std::vector<int>& area) {
  std::vector<std::pair<int, int>> cells{{x, y}};
  area[static_cast<std::size_t>(y) * grid.width + x] = label;
  for (std::size_t next = 0; next < cells.size(); ++next) {
    const auto [cx, cy] = cells[next];
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
      const int nx = cx + step[0];
      const int ny = cy + step[1];
      if (!grid.At(nx, ny)) continue;
      int& mark = area[static_cast<std::size_t>(ny) * grid.width + nx];
      if (mark != 0) continue;
      mark = label;
      cells.emplace_back(nx, ny);
    }
  }
  return cells;
}

// The edges between the area's cells and what is not ink, each turning clockwise around the ink
// (y grows downwards), so that they join head to tail into closed outlines.
std::vector<Edge> BoundaryEdges(const InkGrid& grid,
                                const std::vector<std::pair<int, int>>& cells) {
  std::vector<Edge> edges;
  for (const auto& [x, y] : cells) {
    if (!grid.At(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}});
    if (!grid.At(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}});
    if (!grid.At(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}});
    if (!grid.At(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}});
  }
  return edges;
}

bool InLine(Corner a, Corner b, Corner c) {
  return (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
}

// Corners where the outline goes straight on are left out.
Outline Simplified(const Outline& walk) {
  Outline corners;
  const std::size_t n = walk.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!InLine(walk[(i + n - 1) % n], walk[i], walk[(i + 1) % n])) corners.push_back(walk[i]);
  }
  return corners;
}

// Joins the edges into closed outlines. Whichever way two outlines meeting at a corner are joined,
// the even-odd rule fills the same cells.
std::vector<Outline> JoinEdges(std::vector<Edge>& edges) {
  std::multimap<std::pair<int, int>, std::size_t> starting;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    starting.emplace(std::make_pair(edges[i].from.x, edges[i].from.y), i);
  }
  std::vector<Outline> outlines;
  for (std::size_t first = 0; first < edges.size(); ++first) {
    if (edges[first].used) continue;
    Outline walk;
    std::size_t at = first;
    while (!edges[at].used) {
      edges[at].used = true;
      walk.push_back(edges[at].from);
      const Corner to = edges[at].to;
      const auto [begin, end] = starting.equal_range({to.x, to.y});
      for (auto it = begin; it != end; ++it) {
        if (!edges[it->second].used) {
          at = it->second;
          break;
        }
      }
    }
    outlines.push_back(Simplified(walk));
  }
  return outlines;
}

}  // namespace

std::vector<std::vector<Outline>> InkAreas(const InkGrid& grid) {
  std::vector<std::vector<Outline>> areas;
  std::vector<int> area(grid.ink.size(), 0);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      if (!grid.At(x, y) || area[static_cast<std::size_t>(y) * grid.width + x] != 0) continue;
      const auto cells = FloodArea(grid, x, y, static_cast<int>(areas.size()) + 1, area);
      std::vector<Edge> edges = BoundaryEdges(grid, cells);
      areas.push_back(JoinEdges(edges));
    }
  }
  return areas;
}

}  // namespace orivane::drawing
