/*
 * Passes tasks between threads through one locked queue, which a behaviour on a persistent object
 * empties from its Update each frame.
 */
#include "engine/scene/MainLoop.h"

#include <mutex>
#include <vector>

#include "engine/scene/Engine.h"

namespace zx::MainLoop {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

// Never destroyed: workers still ending at exit may post to it.
Queue& Get() {
    static Queue* queue = new Queue;
    return *queue;
}

class MainLoopPump : public Behaviour {
  public:
    void Update() override { RunPending(); }
};

Ref<GameObject>& Pump() {
    static Ref<GameObject> pump;
    return pump;
}

}  // namespace

void Post(std::function<void()> task) {
    Queue& queue = Get();
    std::lock_guard lock(queue.mutex);
    queue.tasks.push_back(std::move(task));
}

void EnsurePump() {
    // The handle reads empty once the pump object is destroyed, so a later call makes a new one.
    if (Pump() || !Engine::Exists()) {
        return;
    }
    GameObject* object = NewObject("MainLoopPump");
    object->AddComponent<MainLoopPump>();
    Engine::Get().DontDestroyOnLoad(object);
    Pump() = object;
}

size_t RunPending() {
    std::vector<std::function<void()>> tasks;
    {
        Queue& queue = Get();
        std::lock_guard lock(queue.mutex);
        // Taken out under the lock but run outside it, so a task may post another without
        // deadlock; that one waits for the next call.
        tasks.swap(queue.tasks);
    }
    for (auto& task : tasks) {
        task();
    }
    return tasks.size();
}

}  // namespace zx::MainLoop
