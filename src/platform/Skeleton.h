// Skeletal animation: skeleton files of bones, slots and keyframed animations, and the component that plays them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace zx {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into bones, -1 for the root
    BonePose setup;
    float length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string sprite;  // art name under data/art
    Vector2 size{1, 1};  // world units at bone scale 1
    Vector2 offset;      // from the bone origin, in bone space
    Color color = Color::White();
};

struct BoneKey {
    float time = 0;
    BonePose pose;  // added to the bone's setup pose (rotation, x, y) and multiplied (scale)
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::map<int, std::vector<BoneKey>> boneKeys;  // by bone index, sorted by time
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order
    std::map<std::string, AnimationData> animations;

    const AnimationData* FindAnimation(const std::string& animationName) const;
    int FindBone(const std::string& boneName) const;

    // Reads a skeleton file (data/skeletons/NAME.json); nullopt and a log line when it is malformed.
    static std::optional<SkeletonData> FromJson(const std::string& text, const std::string& sourceName);
    // Cached by name (the file stem under data/skeletons); null when missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
};

struct TrackEntry {
    std::string animation;
    bool loop = false;
    float time = 0;
    float duration = 0;
    // Called each time the animation reaches its end: once for a one-shot, every cycle when looped.
    std::function<void(TrackEntry&)> Complete;
};

class SkeletonAnimation : public Behaviour {
public:
    std::string skeletonName;   // under data/skeletons
    float timeScale = 1;
    bool flipX = false;          // horizontal flip of the whole skeleton
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets an animation on a track; an unknown name is a log line and returns null.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> Current(int track) const;
    // Reloads the skeleton and drops every playing animation back to the setup pose.
    void Initialize(bool overwrite = true);

    const SkeletonData* Data() const { return data_.get(); }
    // World-space placement of each bone after the last step, in bone order.
    const std::vector<BonePose>& WorldPoses() const { return world_; }

    void Advance(double seconds);

private:
    void Pose();

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, std::shared_ptr<TrackEntry>> tracks_;
    std::vector<BonePose> world_;
};

// Advances every enabled skeleton once a frame after the tweens and then reports completions.
class SkeletonSystem {
public:
    void Add(SkeletonAnimation& skeleton);
    void Remove(SkeletonAnimation& skeleton);
    void Step();

private:
    std::vector<Ref<SkeletonAnimation>> skeletons_;
};

}  // namespace zx
