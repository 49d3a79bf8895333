// The skeleton player: tracks of named animations, their completion reports, and the pose they produce.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Log.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

// Frame steps of 1/60 summed in float land a hair short of an authored duration; a time this close to the
// end counts as having reached it, so a 0.5 s animation completes on frame 30 and not 31.
constexpr float kEndSlack = 1e-4f;
// A looped animation reports every cycle, but a frame spanning more cycles than this reports only this many,
// so a long stall cannot turn into an unbounded run of callbacks.
constexpr int kMaxReportsPerStep = 64;

std::string Describe(const std::string& skeletonName, const GameObject* object) {
    std::string text = "skeleton '" + skeletonName + "'";
    if (object) {
        text += " on '" + object->name + "'";
    }
    return text;
}

float Progress(Curve curve, float t) {
    switch (curve) {
        case Curve::Stepped:
            return 0;
        case Curve::Smooth:
            return Evaluate(Ease::InOutSine, t);
        case Curve::Linear:
            break;
    }
    return t;
}

// The keys around `time` and how far along from the first to the second; outside the timeline's span both
// are the nearest key.
template <class Key>
struct Span {
    const Key* from;
    const Key* to;
    float t;
};

template <class Key>
Span<Key> Locate(const std::vector<Key>& keys, float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    if (after == keys.begin()) {
        return {&keys.front(), &keys.front(), 0};
    }
    const Key* before = &*(after - 1);
    if (after == keys.end()) {
        return {before, before, 0};
    }
    return {before, &*after, Progress(before->curve, (time - before->time) / (after->time - before->time))};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

BonePose SampleBone(const std::vector<BoneKey>& keys, float time) {
    auto [from, to, t] = Locate(keys, time);
    const BonePose& a = from->pose;
    const BonePose& b = to->pose;
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.rotation, b.rotation, t),
            Lerp(a.scaleX, b.scaleX, t), Lerp(a.scaleY, b.scaleY, t)};
}

Color SampleColor(const std::vector<ColorKey>& keys, float time) {
    auto [from, to, t] = Locate(keys, time);
    return Color::Lerp(from->color, to->color, t);
}

const std::string& SampleSprite(const std::vector<SpriteKey>& keys, float time, const std::string& setup) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const SpriteKey& key) { return t < key.time; });
    return after == keys.begin() ? setup : (after - 1)->sprite;
}

BoneWorld LocalMatrix(const BonePose& pose) {
    float radians = pose.rotation * kDegToRad;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    return {
        cosine * pose.scaleX, -sine * pose.scaleY, sine * pose.scaleX, cosine * pose.scaleY, pose.x, pose.y};
}

BoneWorld Multiply(const BoneWorld& p, const BoneWorld& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,       p.c * l.a + p.d * l.c,
            p.c * l.b + p.d * l.d, p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

BonePose Decompose(const BoneWorld& m) {
    float scaleX = std::hypot(m.a, m.c);
    float scaleY = scaleX > 0 ? (m.a * m.d - m.b * m.c) / scaleX : std::hypot(m.b, m.d);
    return {m.x, m.y, std::atan2(m.c, m.a) / kDegToRad, scaleX, scaleY};
}

}  // namespace

float TrackEntry::Time() const {
    return player_ ? player_->TimeOf(*this) : time_;
}

SkeletonAnimation::~SkeletonAnimation() {
    ReleaseTracks();
    // Destroyed without being disabled first (with its object's tree or the engine): the list holds no
    // handle that could see it go.
    if (systemIndex_ != kNotListed && Engine::Exists()) {
        Engine::Get().Skeletons().Remove(*this);
    }
}

void SkeletonAnimation::Awake() {
    EnsureLoaded();
}

void SkeletonAnimation::OnEnable() {
    Engine::Get().Skeletons().Add(*this);
}

void SkeletonAnimation::OnDisable() {
    if (Engine::Exists()) {
        Engine::Get().Skeletons().Remove(*this);
    }
}

bool SkeletonAnimation::EnsureLoaded() {
    if (loadedName_ != skeletonName) {
        Initialize(true);
    }
    return data_ != nullptr;
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (!overwrite && data_ && loadedName_ == skeletonName) {
        return;
    }
    loadedName_ = skeletonName;
    data_ = skeletonName.empty() ? nullptr : SkeletonData::Load(skeletonName);
    ReleaseTracks();
    tracks_.clear();
    Schedule();
    posed_ = false;
}

float SkeletonAnimation::TimeOf(const TrackEntry& entry) const {
    return entry.IsComplete() ? entry.time_ : std::max(0.0f, entry.time_ + pending_);
}

void SkeletonAnimation::Settle() {
    if (pending_ == 0) {
        return;
    }
    for (const Track& track : tracks_) {
        TrackEntry& e = *track.entry;
        e.time_ = TimeOf(e);
    }
    pending_ = 0;
}

void SkeletonAnimation::ReleaseTracks() {
    Settle();
    for (const Track& track : tracks_) {
        track.entry->player_ = nullptr;
    }
}

void SkeletonAnimation::Schedule() {
    float until = std::numeric_limits<float>::infinity();
    for (const Track& track : tracks_) {
        const TrackEntry& e = *track.entry;
        if (!e.IsComplete()) {
            until = std::min(until, e.duration - e.time_ - kEndSlack);
        }
    }
    untilEnd_ = until;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (!EnsureLoaded()) {
        Log::Error(Describe(skeletonName, gameObject) + " is not loaded; cannot play '" + name + "'");
        return nullptr;
    }
    if (track < 0) {
        Log::Error(Describe(skeletonName, gameObject) + ": no track " + std::to_string(track));
        return nullptr;
    }
    const AnimationData* animation = data_->FindAnimation(name);
    if (!animation) {
        Log::Error(Describe(skeletonName, gameObject) + " has no animation '" + name + "'");
        return nullptr;
    }
    Settle();
    auto entry = std::make_shared<TrackEntry>();
    entry->player_ = this;
    entry->animation = name;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->duration = animation->duration;
    auto at = std::lower_bound(tracks_.begin(), tracks_.end(), track,
                               [](const Track& t, int index) { return t.index < index; });
    if (at != tracks_.end() && at->index == track) {
        at->entry->player_ = nullptr;
        *at = Track{track, entry, animation};
    } else {
        tracks_.insert(at, Track{track, entry, animation});
    }
    Schedule();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::Current(int track) const {
    const Track* found = FindTrack(track);
    return found ? found->entry : nullptr;
}

const SkeletonAnimation::Track* SkeletonAnimation::FindTrack(int index) const {
    for (const Track& track : tracks_) {
        if (track.index == index) {
            return &track;
        }
    }
    return nullptr;
}

void SkeletonAnimation::Advance(double seconds) {
    if (!EnsureLoaded()) {
        return;
    }
    auto delta = static_cast<float>(seconds * timeScale);
    posed_ = false;
    // Most steps end no animation: then no callback can run to change the tracks, and only the clock moves.
    // A clock running backwards is settled every step, as each step's time stops at 0 on its own.
    if (delta >= 0 && pending_ + delta < untilEnd_) {
        pending_ += delta;
        return;
    }
    Settle();
    // A callback may rebuild this player with another skeleton; the animations the tracks point into stay
    // alive until the step is over.
    std::shared_ptr<const SkeletonData> keep = data_;
    // Only the entries playing when the step began move: one set by a callback starts at 0 and stays there.
    std::vector<std::pair<int, std::shared_ptr<TrackEntry>>> playing;
    for (const Track& track : tracks_) {
        playing.emplace_back(track.index, track.entry);
    }
    for (const auto& [index, entry] : playing) {
        if (!AdvanceTrack(index, entry, delta)) {
            return;
        }
    }
    Schedule();
}

const std::vector<BonePose>& SkeletonAnimation::WorldPoses() const {
    Pose();
    return world_;
}

const std::vector<BoneWorld>& SkeletonAnimation::WorldMatrices() const {
    Pose();
    return matrices_;
}

const std::vector<SlotPose>& SkeletonAnimation::SlotPoses() const {
    Pose();
    return slotPoses_;
}

bool SkeletonAnimation::AdvanceTrack(int index, const std::shared_ptr<TrackEntry>& entry, float delta) {
    const Track* found = FindTrack(index);
    if (!found || found->entry != entry || entry->IsComplete()) {
        return true;
    }
    TrackEntry& e = *entry;
    e.time_ = std::max(0.0f, e.time_ + delta);
    int reports = 0;
    if (e.time_ + kEndSlack >= e.duration) {
        if (e.loop) {
            double cycles = std::floor((static_cast<double>(e.time_) + kEndSlack) / e.duration);
            e.time_ = std::max(0.0f, static_cast<float>(e.time_ - cycles * e.duration));
            reports = static_cast<int>(std::min<double>(cycles, kMaxReportsPerStep));
        } else {
            e.time_ = e.duration;
            reports = 1;
        }
    }
    Ref<SkeletonAnimation> self(this);
    for (int i = 0; i < reports && e.Complete; ++i) {
        // Copied because the callback may replace or clear its own entry's handler while it runs.
        auto complete = e.Complete;
        complete(e);
        if (!self) {
            return false;
        }
        const Track* now = FindTrack(index);
        if (!now || now->entry != entry) {
            break;
        }
    }
    return true;
}

void SkeletonAnimation::Pose() const {
    if (posed_) {
        return;
    }
    posed_ = true;
    if (!data_) {
        world_.clear();
        matrices_.clear();
        slotPoses_.clear();
        return;
    }
    const auto& bones = data_->bones;
    const auto& slots = data_->slots;
    // world_ holds the local poses until the matrices are built from them.
    world_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        world_[i] = bones[i].setup;
    }
    slotPoses_.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slotPoses_[i] = {slots[i].sprite, slots[i].color};
    }
    // Later tracks override earlier ones on the bones and slots they key.
    for (const Track& track : tracks_) {
        float time = TimeOf(*track.entry);
        for (const auto& [bone, keys] : track.animation->boneKeys) {
            const BonePose& setup = bones[bone].setup;
            BonePose offset = SampleBone(keys, time);
            world_[bone] = {setup.x + offset.x, setup.y + offset.y, setup.rotation + offset.rotation,
                            setup.scaleX * offset.scaleX, setup.scaleY * offset.scaleY};
        }
        for (const auto& [slot, timeline] : track.animation->slotKeys) {
            if (!timeline.color.empty()) {
                slotPoses_[slot].color = SampleColor(timeline.color, time);
            }
            if (!timeline.sprite.empty()) {
                slotPoses_[slot].sprite = SampleSprite(timeline.sprite, time, slots[slot].sprite);
            }
        }
    }
    matrices_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneWorld local = LocalMatrix(world_[i]);
        matrices_[i] = bones[i].parent < 0 ? local : Multiply(matrices_[bones[i].parent], local);
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        BonePose pose = Decompose(matrices_[i]);
        if (flipX) {
            // Mirroring about the object's vertical axis: a reflection expressed as a negative x scale keeps
            // the rotation small, which is what a sprite renderer with a horizontal flip wants.
            BoneWorld& m = matrices_[i];
            m = {-m.a, -m.b, m.c, m.d, -m.x, m.y};
            pose = {-pose.x, pose.y, -pose.rotation, -pose.scaleX, pose.scaleY};
        }
        world_[i] = pose;
    }
}

}  // namespace zx
