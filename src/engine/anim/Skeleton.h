// Skeletal animation: skeleton files of bones, slots and keyframed animations, and the component that plays
// them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A bone's placement as an affine matrix: world = (a*u + b*v + x, c*u + d*v + y) for a bone-space point (u,
// v). Exact where the decomposed BonePose is not (a rotated child of a non-uniformly scaled parent is
// sheared).
struct BoneWorld {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    Vector2 TransformPoint(Vector2 local) const {
        return {a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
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

// How a value moves from one key to the next.
enum class Curve { Linear, Stepped, Smooth };

struct BoneKey {
    float time = 0;
    BonePose pose;  // added to the bone's setup pose (rotation, x, y) and multiplied (scale)
    Curve curve = Curve::Linear;
};

struct ColorKey {
    float time = 0;
    Color color;  // replaces the slot's setup colour
    Curve curve = Curve::Linear;
};

// Swaps the picture a slot shows; an empty sprite hides the slot.
struct SpriteKey {
    float time = 0;
    std::string sprite;
};

struct SlotTimeline {
    std::vector<ColorKey> color;    // sorted by time
    std::vector<SpriteKey> sprite;  // sorted by time
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::map<int, std::vector<BoneKey>> boneKeys;  // by bone index, sorted by time
    std::map<int, SlotTimeline> slotKeys;          // by slot index
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order
    std::map<std::string, AnimationData> animations;

    const AnimationData* FindAnimation(const std::string& animationName) const;
    int FindBone(const std::string& boneName) const;
    int FindSlot(const std::string& slotName) const;

    // Reads a skeleton file (data/skeletons/NAME.json); nullopt and a log line when it is malformed.
    static std::optional<SkeletonData> FromJson(const std::string& text, const std::string& sourceName);
    // Cached by file (the stem under data/skeletons); null when missing or malformed, which is logged once.
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
    // Forgets every cached skeleton; live players keep the data they hold.
    static void ClearCache();
};

class SkeletonAnimation;

struct TrackEntry {
    float duration = 0;
    bool loop = false;
    int trackIndex = 0;
    std::string animation;
    // Called each time the animation reaches its end: once for a one-shot, every cycle when looped.
    // It may set another animation on the same skeleton; that one starts at time 0 in the same step.
    std::function<void(TrackEntry&)> Complete;

    // Seconds into the animation.
    float Time() const;
    // A one-shot that has reached its end and holds its last pose.
    bool IsComplete() const { return !loop && time_ >= duration; }

  private:
    friend class SkeletonAnimation;

    // As of the last time the player wrote it; the player's clock may have run on since (see `pending_`).
    float time_ = 0;
    // The player whose track this is, null once it has let go of the entry.
    const SkeletonAnimation* player_ = nullptr;
};

// The picture and colour of a slot after the last step, in draw order.
struct SlotPose {
    std::string sprite;
    Color color;
};

// The fields a frame's step reads sit together after the behaviour's own: the names it compares, then the
// clock, the tracks and the data.
class SkeletonAnimation : public Behaviour {
  public:
    std::string skeletonName;  // under data/skeletons

  private:
    std::string
        loadedName_;  // the skeletonName data_ was loaded for, so a failed load is not retried each frame

  public:
    float timeScale = 1;
    bool flipX = false;  // horizontal flip of the whole skeleton
    int sortingOrder = 0;

    ~SkeletonAnimation() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the track's animation, starting at time 0. An unknown name is a log line and returns null,
    // and whatever the track was playing goes on.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> Current(int track) const;
    // Fetches skeletonName's data again (through the shared cache) and drops every playing animation back to
    // the setup pose, posed with the current flipX. With overwrite false a skeleton already loaded under the
    // same name is kept as it is.
    void Initialize(bool overwrite = true);

    const SkeletonData* Data() const { return data_.get(); }
    // Each bone's placement after the last step, in bone order, relative to this object's transform
    // (the renderer applies the object's own position, rotation and scale on top); flipX is applied. Posed
    // when first asked for after a step, so skeletons nothing draws or reads cost no posing.
    const std::vector<BonePose>& WorldPoses() const;
    const std::vector<BoneWorld>& WorldMatrices() const;
    const std::vector<SlotPose>& SlotPoses() const;

    // Moves every track by seconds * timeScale and reports completions; the pose follows when next read.
    void Advance(double seconds);

  private:
    friend class SkeletonSystem;
    friend struct TrackEntry;

    struct Track {
        int index = 0;
        std::shared_ptr<TrackEntry> entry;
        const AnimationData* animation = nullptr;  // owned by data_, which outlives every track
    };

    bool EnsureLoaded();
    // Writes the clock's run into the entries of the playing tracks, before anything changes them.
    void Settle();
    // Settles and lets go of every entry, which keep the time they reached.
    void ReleaseTracks();
    // How far the clock may run before some animation ends, after the tracks or their times changed.
    void Schedule();
    // An entry's time with the clock's run in it.
    float TimeOf(const TrackEntry& entry) const;
    const Track* FindTrack(int index) const;
    // Moves one entry on; false when this skeleton went away inside a completion callback.
    bool AdvanceTrack(int index, const std::shared_ptr<TrackEntry>& entry, float delta);
    void Pose() const;

    // The pose, made from the tracks when read after a step.
    mutable bool posed_ = false;
    // Most steps end no animation; such a step only runs this clock, which every entry of a playing track
    // adds to its own time, rather than visit each entry.
    float pending_ = 0;
    // The clock's run at which the first animation would end, less the end slack: until then no step need
    // visit an entry.
    float untilEnd_ = 0;
    // By track index: a vector, as a player has a track or two and a frame walks them all.
    std::vector<Track> tracks_;
    std::shared_ptr<const SkeletonData> data_;
    // Where the skeleton system lists this player, kNotListed when it does not.
    static constexpr size_t kNotListed = ~size_t(0);
    size_t systemIndex_ = kNotListed;
    mutable std::vector<BonePose> world_;
    mutable std::vector<BoneWorld> matrices_;
    mutable std::vector<SlotPose> slotPoses_;
};

// Advances every enabled skeleton once a frame after the tweens and then reports completions.
class SkeletonSystem {
  public:
    void Add(SkeletonAnimation& skeleton);
    void Remove(SkeletonAnimation& skeleton);
    void Step();

  private:
    // Drops the emptied places and renumbers the players that stay.
    void Sweep();
    // Asks early for the memory the step will read of the players after the one at `at`.
    void Prefetch(size_t at, size_t count) const;

    // Plain pointers, read without a visit to each player's life: a player leaves the list when it is
    // disabled and, at the latest, when it is destroyed.
    std::vector<SkeletonAnimation*> skeletons_;
    bool holes_ = false;  // some place is empty
};

}  // namespace zx
