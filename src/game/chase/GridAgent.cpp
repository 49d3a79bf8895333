/*
 * Searches a path on the grid and walks the object along it. Update repeats the search at
 * intervals, so new blocks and a moving destination take effect without a request.
 */
#include "game/chase/GridAgent.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace zx {

int GridAgent::AddBeforeSearch(std::function<void()> handler) {
    int id = nextHandlerId_++;
    beforeSearch_.emplace_back(id, std::move(handler));
    return id;
}

void GridAgent::RemoveBeforeSearch(int id) {
    std::erase_if(beforeSearch_, [id](const auto& entry) { return entry.first == id; });
}

void GridAgent::SearchPath() {
    // A handler may remove itself; run over a copy.
    auto handlers = beforeSearch_;
    // Handlers run first because they may set the destination this search uses.
    for (auto& [id, handler] : handlers) {
        handler();
    }
    ++searches_;
    sinceSearch_ = 0;
    path_.clear();
    next_ = 0;
    if (!destination_ || !grid) {
        // Having no destination or grid is not a failed search, so CheckStuck does not take it for
        // a shut way.
        failed_ = false;
        return;
    }
    std::optional<std::vector<Vector2>> found = grid->FindPath(transform().Position().XY(), *destination_);
    failed_ = !found;
    if (found) {
        path_ = std::move(*found);
        // The last cell's centre is not the destination itself: walk on to it.
        path_.push_back(*destination_);
    }
}

void GridAgent::Update() {
    if (isStopped || !destination_) {
        return;
    }
    sinceSearch_ += Time::deltaTime;
    if (sinceSearch_ >= repathSeconds) {
        SearchPath();
    }
    Walk(speed * float(Time::deltaTime));
}

void GridAgent::Walk(float distance) {
    Transform& at = transform();
    // Distance left at a waypoint goes into the next stretch: with 0.5 to walk and a waypoint 0.2
    // away, 0.3 remains.
    while (distance > 0 && HasPath()) {
        Vector3 here = at.Position();
        Vector2 to = path_[next_];
        Vector2 gap = to - here.XY();
        float length = gap.Magnitude();
        if (length <= distance) {
            at.SetPosition({to.x, to.y, here.z});
            distance -= length;
            ++next_;
            continue;
        }
        // length is greater than distance here, so it cannot be zero.
        Vector2 step = gap * (distance / length);
        at.SetPosition({here.x + step.x, here.y + step.y, here.z});
        distance = 0;
    }
}

}  // namespace zx
