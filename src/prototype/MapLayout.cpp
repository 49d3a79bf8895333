#include "prototype/MapLayout.h"

#include <algorithm>
#include <array>

namespace zx {
namespace {

// Three rows of three above a row of three and one node at the foot: the board fits a 9:16 view of
// orthographic size 5 with room for the heads-up row.
constexpr std::array<Vector2, kNodeCount> kNodes{{
    {-1.8f, 3.1f},
    {0.0f, 3.4f},
    {1.8f, 3.1f},
    {-1.7f, 1.4f},
    {0.0f, 1.2f},
    {1.7f, 1.4f},
    {-1.8f, -0.4f},
    {0.0f, -0.6f},
    {1.8f, -0.4f},
    {-1.7f, -2.2f},
    {0.0f, -2.5f},
    {1.7f, -2.2f},
    {0.0f, -4.0f},
}};

// Half a road's width plus half the unit's box along its diagonal, with a margin.
constexpr float kClearance = 0.6f;

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float length2 = ab.x * ab.x + ab.y * ab.y;
    float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Vector2::Distance(p, a + ab * t);
}

}  // namespace

Vector2 NodePosition(int node) {
    return kNodes.at(static_cast<size_t>(node));
}

std::vector<Road> RoadsOf(const NodeMatrix& matrix) {
    NodeMatrix m = matrix;
    std::vector<Road> roads;
    for (int r = 0; r < kNodeCount; ++r) {
        for (int c = 0; c < kRoadColumns; ++c) {
            if (m[r][c] != 1) {
                continue;
            }
            roads.push_back({r, c});
            if (m[c][r] == m[r][c]) {
                m[c][r] = 0;
            }
        }
    }
    return roads;
}

std::vector<int> Neighbours(const NodeMatrix& matrix, int node) {
    std::vector<int> near;
    for (const Road& road : RoadsOf(matrix)) {
        if (road.from == node || road.to == node) {
            near.push_back(road.from == node ? road.to : road.from);
        }
    }
    return near;
}

std::string CheckClearance(const NodeMatrix& matrix) {
    for (const Road& road : RoadsOf(matrix)) {
        for (int n = 0; n < kNodeCount; ++n) {
            if (n == road.from || n == road.to || !InPlay(matrix, n)) {
                continue;
            }
            if (DistanceToSegment(NodePosition(n), NodePosition(road.from), NodePosition(road.to)) <
                kClearance) {
                return "the road from node " + std::to_string(road.from) + " to node " +
                       std::to_string(road.to) + " runs over node " + std::to_string(n);
            }
        }
    }
    return {};
}

}  // namespace zx
