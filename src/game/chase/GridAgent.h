// A path-finding agent on a zone map's grid: walks its object along the path to a destination at a set
// speed, searching again on request and at a steady interval, and tells its listeners just before each
// search.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/chase/PathGrid.h"

namespace zx {

class GridAgent : public Behaviour {
  public:
    std::shared_ptr<const PathGrid> grid;
    float speed = 1.5f;          // world units per second
    double repathSeconds = 0.5;  // a walking agent searches again this often
    bool isStopped = false;      // a stopped agent neither walks nor searches on its own

    void Update() override;

    void SetDestination(Vector2 world) { destination_ = world; }
    std::optional<Vector2> Destination() const { return destination_; }
    // Runs the before-search handlers, then searches from where the object stands now.
    void SearchPath();

    int AddBeforeSearch(std::function<void()> handler);
    void RemoveBeforeSearch(int id);
    size_t BeforeSearchCount() const { return beforeSearch_.size(); }

    bool HasPath() const { return next_ < path_.size(); }
    // The last search found no way to the destination.
    bool PathFailed() const { return failed_; }
    int Searches() const { return searches_; }

  private:
    void Walk(float distance);

    std::optional<Vector2> destination_;
    std::vector<Vector2> path_;
    size_t next_ = 0;
    bool failed_ = false;
    int searches_ = 0;
    double sinceSearch_ = 0;
    std::vector<std::pair<int, std::function<void()>>> beforeSearch_;
    int nextHandlerId_ = 1;
};

}  // namespace zx
