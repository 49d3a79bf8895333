// Where the prototype's 13 nodes stand in the world, and the roads a matrix draws between them.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "prototype/NodeMatrix.h"

namespace zx {

struct Road {
    int from = 0;  // point 0 of the line
    int to = 0;    // point 1
};

Vector2 NodePosition(int node);

// The roads in the order the map draws them; a road given in both directions is drawn once, from the
// lower node.
std::vector<Road> RoadsOf(const NodeMatrix& matrix);

// Nodes joined to `node` by a road either way.
std::vector<int> Neighbours(const NodeMatrix& matrix, int node);

// A road that runs over a third node would touch a unit standing there and offer itself from the wrong
// node; empty when every road keeps clear.
std::string CheckClearance(const NodeMatrix& matrix);

}  // namespace zx
