// The one engine: owns the scene tree, runs the frame loop in its fixed order, applies deferred destroys.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/scene/GameObject.h"

namespace zx {

class Camera;
class Input;
class Physics;
class EventSystem;
class TweenManager;
class SkeletonSystem;
class SceneManager;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; one exists at a time and tests make their own.
    static Engine& Get();
    static bool Exists();
    // Whether some object is marked for destroy (or being destroyed) now; when not, no object is.
    static bool DestroysPending();

    // One frame of `dt` real seconds, in the order: input, triggers, taps and interface events,
    // Start, Update, sequences, tweens, skeletons, render, end of frame.
    void Step(double dt);

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Behaviour* behaviour);
    void DontDestroyOnLoad(GameObject* object);
    // Destroys at once every root not marked to survive scene changes (or every root).
    void DestroyRoots(bool includePersistent);
    // Applies pending destroys now; the frame loop does this at the end of every frame.
    void FlushDestroys();

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;
    // A root or a descendant of any root with this name, depth first.
    GameObject* FindAnywhere(std::string_view name) const;

    // While a build scope is open, new behaviours wait; closing it wakes the objects made inside.
    class BuildScope {
      public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();

      private:
        Engine& engine_;
    };

    // While paused the game clock stands still (sequences, tweens, skeletons and bursts hold) and sound
    // holds; frames, input and the interface still run. Takes effect from the next frame.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }
    // Raised last in every frame, after the destroys and any scene load.
    Event<>& EndOfFrame() { return endOfFrame_; }

    Camera& MainCamera() { return *camera_; }
    Input& GetInput() { return *input_; }
    Physics& GetPhysics() { return *physics_; }
    EventSystem& GetEventSystem() { return *eventSystem_; }
    TweenManager& Tweens() { return *tweens_; }
    SkeletonSystem& Skeletons() { return *skeletons_; }
    SceneManager& Scenes() { return *scenes_; }

  private:
    friend class GameObject;
    friend class Behaviour;

    // A behaviour in creation order, as the frame passes list them.
    struct Listed {
        uint64_t sequence = 0;
        Ref<Behaviour> behaviour;
    };

    void Register(Behaviour& behaviour);
    // Empties a destroyed behaviour's place among the updaters.
    void Unlist(Behaviour& behaviour);
    // Adds a behaviour that now holds sequences or timed calls to the routine pass, in creation order.
    void ListRoutines(Behaviour& behaviour);
    void Wake(GameObject& object);
    void Teardown(GameObject& object);
    void SendDisable(Behaviour& behaviour);
    void StartPass();
    void UpdatePass();
    // Asks early for what the update pass reads of the behaviours after the one at `at`.
    void PrefetchUpdater(size_t at) const;
    void RoutinePass();

    std::vector<std::unique_ptr<GameObject>> roots_;
    // The frame passes visit only what has work, each in creation order: behaviours still waiting for
    // Start, started ones with an Update of their own, and those holding sequences or timed calls.
    std::vector<Ref<Behaviour>> pendingStart_;
    // Held by address, which is cheaper to walk than a handle: a behaviour empties its own place as it goes.
    struct Updater {
        uint64_t sequence = 0;
        Behaviour* behaviour = nullptr;
    };
    std::vector<Updater> updaters_;
    std::vector<Listed> routineOwners_;
    // The routine pass's place in routineOwners_ while it runs, so that an owner listed mid-pass keeps it.
    size_t routineCursor_ = kNotInPass;
    static constexpr size_t kNotInPass = ~size_t(0);
    uint64_t nextSequence_ = 0;
    // Set by whatever can make a waiting behaviour startable (a new behaviour, waking, enabling,
    // activating, reparenting); the start pass looks at the waiting ones only then.
    bool startCheck_ = false;
    std::vector<Ref<GameObject>> pendingDestroy_;
    // Set by every destroy of an object and cleared once the destroys are all applied.
    bool destroysPending_ = false;
    int flushDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingComponentDestroy_;
    std::vector<Ref<GameObject>> pendingWake_;
    int buildDepth_ = 0;
    bool paused_ = false;
    std::function<void()> render_;
    Event<> endOfFrame_;

    std::unique_ptr<Camera> camera_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SkeletonSystem> skeletons_;
    std::unique_ptr<SceneManager> scenes_;
};

// Shorthands the game uses.
GameObject* NewObject(std::string name, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Behaviour* behaviour);

}  // namespace zx
