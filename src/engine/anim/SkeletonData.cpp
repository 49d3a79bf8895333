// Skeleton files: reading and validating data/skeletons/NAME.json, and the shared cache of loaded skeletons.
// This is the document reader, which decides what a file means; well-formed files are read in one pass by
// skeleton::ReadDirect (SkeletonReadDirect.cpp), which must agree with it.
//
// Format (every number may be an integer or a decimal; fields not listed are refused to catch typos):
//   {
//     "name": "hero",
//     "bones": [                          at least one; a parent always comes before its children
//       {"name": "root"},
//       {"name": "body", "parent": "root", "x": 0, "y": 0.4, "rotation": 0,
//        "scaleX": 1, "scaleY": 1, "length": 0.5}          all but name optional (0, scale 1)
//     ],
//     "slots": [                          optional; in draw order, back to front
//       {"name": "torso", "bone": "body", "sprite": "hero_torso", "width": 0.6, "height": 0.8,
//        "x": 0, "y": 0.2, "color": [1, 1, 1, 1]}          all but name and bone optional
//     ],
//     "animations": {                     optional
//       "idle": {
//         "duration": 0.8,                seconds, > 0
//         "bones": {"body": [{"time": 0, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
//                             "curve": "linear"}, ...]},
//         "slots": {"torso": {"color": [{"time": 0, "color": [1, 1, 1, 0], "curve": "smooth"}, ...],
//                             "sprite": [{"time": 0.4, "sprite": "hero_torso_hit"}, ...]}}
//       }
//     }
//   }
// Rotation is in degrees, counter-clockwise. Bone keys are offsets from the setup pose: x, y and rotation
// are added, scales multiplied; absent fields leave that part of the setup pose alone. Keys of one timeline
// have strictly increasing times within [0, duration]. "curve" (linear, stepped or smooth) shapes the move
// from that key to the next. Before the first key and after the last one a timeline holds that key's value.
// Colour keys replace the slot's colour. Sprite keys are swaps: each changes the picture from its time on
// ("" hides the slot), and before the first one the slot shows its setup sprite.
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonRead.h"

namespace zx {
namespace {

using Json = nlohmann::json;

std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) about the chain of operator+.
std::string Quote(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

using Reader = json::JsonReader;

constexpr double kFloatMax = std::numeric_limits<float>::max();

// The member key of an object, or null. Values that read well are taken straight from the document: a
// reader made for each of the thousands of numbers in a skeleton costs more than the parse. Anything else
// goes through the reader, which records the fault with its location.
const Json* Member(const Reader& item, std::string_view key) {
    const Json& object = item.Value();
    if (!object.is_object()) {
        return nullptr;
    }
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Narrowing a double beyond the float range is undefined, so every number is read within it.
std::optional<float> PlainFloat(const Json* value) {
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    double number = value->get<double>();
    if (!(number >= -kFloatMax && number <= kFloatMax)) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<float> Float(const Reader& item, std::string_view key) {
    if (std::optional<float> plain = PlainFloat(Member(item, key))) {
        return plain;
    }
    std::optional<double> value = item.Number(key, -kFloatMax, kFloatMax);
    return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

float FloatOr(const Reader& item, std::string_view key, float fallback) {
    const Json* member = Member(item, key);
    if (member == nullptr) {
        return fallback;
    }
    if (std::optional<float> plain = PlainFloat(member)) {
        return *plain;
    }
    return static_cast<float>(item.NumberOr(key, fallback, -kFloatMax, kFloatMax));
}

// A required name, which must not be empty.
std::string Name(const Reader& item, std::string_view key) {
    std::string name = item.String(key).value_or("");
    if (name.empty() && item.Has(key)) {
        item.Field(key)->Fail("must not be empty");
    }
    return name;
}

// [r, g, b] or [r, g, b, a], each within [0, 1].
void ReadColor(const Reader& value, Color& out) {
    std::optional<std::vector<double>> rgba = value.AsNumbers(3, 4, 0, 1);
    if (rgba) {
        rgba->resize(4, 1);
        out = {float((*rgba)[0]), float((*rgba)[1]), float((*rgba)[2]), float((*rgba)[3])};
    }
}

// Bone keys and setup poses share their fields; each absent one keeps its value.
void ReadPose(const Reader& item, BonePose& pose) {
    pose.x = FloatOr(item, "x", pose.x);
    pose.y = FloatOr(item, "y", pose.y);
    pose.rotation = FloatOr(item, "rotation", pose.rotation);
    pose.scaleX = FloatOr(item, "scaleX", pose.scaleX);
    pose.scaleY = FloatOr(item, "scaleY", pose.scaleY);
}

std::string CurveName(const Reader& key) {
    const Json* member = Member(key, "curve");
    if (member == nullptr) {
        return "linear";
    }
    return member->is_string() ? member->get<std::string>() : key.StringOr("curve", "linear");
}

Curve ReadCurve(const Reader& key) {
    std::string name = CurveName(key);
    if (name == "stepped") {
        return Curve::Stepped;
    }
    if (name == "smooth") {
        return Curve::Smooth;
    }
    if (name != "linear") {
        key.Field("curve")->Fail("unknown curve " + Quote(name) + " (linear, stepped or smooth)");
    }
    return Curve::Linear;
}

// The key list of one timeline: a non-empty array whose times increase within [0, duration]. Times are
// compared as the floats they are kept in, so a key at the animation's end is never refused by rounding.
template <class Key, class ReadKey>
void ReadKeys(const Reader& list, float duration, std::vector<Key>& out, ReadKey readKey) {
    std::optional<std::vector<Reader>> keys = list.Elements(1);
    for (size_t i = 0; keys && i < keys->size() && list.Ok(); ++i) {
        const Reader& item = (*keys)[i];
        Key key;
        readKey(item, key);
        std::optional<float> time = Float(item, "time");
        if (!time) {
            return;
        }
        key.time = *time;
        if (key.time < 0 || key.time > duration) {
            item.Field("time")->Fail(Num(key.time) + " is outside [0, " + Num(duration) + "]");
            return;
        }
        if (!out.empty() && key.time <= out.back().time) {
            item.Field("time")->Fail(Num(key.time) + " does not come after " + Num(out.back().time));
            return;
        }
        out.push_back(std::move(key));
    }
}

// Why a parent is not found: it is listed after its child, or not at all.
std::string MissingParent(const std::vector<Reader>& bones, size_t child, const std::string& parentName) {
    for (size_t j = child; j < bones.size(); ++j) {
        const Json& later = bones[j].Value();
        if (later.is_object() && later.value("name", Json()) == parentName) {
            return "parent " + Quote(parentName) + " must come before it";
        }
    }
    return "unknown parent " + Quote(parentName);
}

void ReadBones(const Reader& root, SkeletonData& data) {
    std::optional<std::vector<Reader>> bones = root.Array("bones", 1);
    for (size_t i = 0; bones && i < bones->size() && root.Ok(); ++i) {
        const Reader& item = (*bones)[i];
        if (!item.ObjectWith({"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"})) {
            return;
        }
        BoneData bone;
        bone.name = Name(item, "name");
        if (item.Ok() && data.FindBone(bone.name) >= 0) {
            item.Field("name")->Fail(Quote(bone.name) + " is defined twice");
        }
        // A null parent marks a root, as an absent one does.
        if (item.Ok() && item.Has("parent") && !item.Field("parent")->Value().is_null()) {
            std::optional<Reader> parent = item.Field("parent");
            std::string parentName = parent->AsString().value_or("");
            bone.parent = data.FindBone(parentName);
            if (item.Ok() && bone.parent < 0) {
                parent->Fail(MissingParent(*bones, i, parentName));
            }
        }
        ReadPose(item, bone.setup);
        bone.length = FloatOr(item, "length", bone.length);
        if (item.Ok()) {
            data.bones.push_back(std::move(bone));
        }
    }
}

void ReadSlots(const Reader& root, SkeletonData& data) {
    std::optional<std::vector<Reader>> slots = root.Array("slots");
    for (size_t i = 0; slots && i < slots->size() && root.Ok(); ++i) {
        const Reader& item = (*slots)[i];
        if (!item.ObjectWith({"name", "bone", "sprite", "width", "height", "x", "y", "color"})) {
            return;
        }
        SlotData slot;
        slot.name = Name(item, "name");
        if (item.Ok() && data.FindSlot(slot.name) >= 0) {
            item.Field("name")->Fail(Quote(slot.name) + " is defined twice");
        }
        std::string boneName = Name(item, "bone");
        slot.bone = data.FindBone(boneName);
        if (item.Ok() && slot.bone < 0) {
            item.Field("bone")->Fail("unknown bone " + Quote(boneName));
        }
        slot.sprite = item.StringOr("sprite", slot.sprite);
        slot.size.x = static_cast<float>(item.NumberOr("width", slot.size.x, 0, kFloatMax));
        slot.size.y = static_cast<float>(item.NumberOr("height", slot.size.y, 0, kFloatMax));
        slot.offset.x = FloatOr(item, "x", slot.offset.x);
        slot.offset.y = FloatOr(item, "y", slot.offset.y);
        if (item.Has("color")) {
            ReadColor(*item.Field("color"), slot.color);
        }
        if (item.Ok()) {
            data.slots.push_back(std::move(slot));
        }
    }
}

void ReadBoneKey(const Reader& item, BoneKey& key) {
    if (!item.ObjectWith({"time", "x", "y", "rotation", "scaleX", "scaleY", "curve"})) {
        return;
    }
    ReadPose(item, key.pose);
    key.curve = ReadCurve(item);
}

void ReadColorKey(const Reader& item, ColorKey& key) {
    if (!item.ObjectWith({"time", "color", "curve"})) {
        return;
    }
    if (std::optional<Reader> color = item.Field("color")) {
        ReadColor(*color, key.color);
    }
    key.curve = ReadCurve(item);
}

void ReadSpriteKey(const Reader& item, SpriteKey& key) {
    if (item.ObjectWith({"time", "sprite"})) {
        key.sprite = item.String("sprite").value_or("");
    }
}

// {"BONE": [keys...], ...}
void ReadBoneTimelines(const Reader& bones, const SkeletonData& data, AnimationData& animation) {
    auto timelines = bones.Members();
    for (size_t i = 0; timelines && i < timelines->size() && bones.Ok(); ++i) {
        const auto& [boneName, list] = (*timelines)[i];
        int bone = data.FindBone(boneName);
        if (bone < 0) {
            list.Fail("no such bone");
            return;
        }
        ReadKeys(list, animation.duration, animation.boneKeys[bone], ReadBoneKey);
    }
}

// {"SLOT": {"color": [keys...], "sprite": [keys...]}, ...}
void ReadSlotTimelines(const Reader& slots, const SkeletonData& data, AnimationData& animation) {
    auto timelines = slots.Members();
    for (size_t i = 0; timelines && i < timelines->size() && slots.Ok(); ++i) {
        const auto& [slotName, lists] = (*timelines)[i];
        int slot = data.FindSlot(slotName);
        if (slot < 0) {
            lists.Fail("no such slot");
            return;
        }
        if (!lists.ObjectWith({"color", "sprite"})) {
            return;
        }
        SlotTimeline& timeline = animation.slotKeys[slot];
        if (lists.Has("color")) {
            ReadKeys(*lists.Field("color"), animation.duration, timeline.color, ReadColorKey);
        }
        if (lists.Ok() && lists.Has("sprite")) {
            ReadKeys(*lists.Field("sprite"), animation.duration, timeline.sprite, ReadSpriteKey);
        }
    }
}

void ReadAnimations(const Reader& root, SkeletonData& data) {
    std::optional<Reader> animations = root.Field("animations");
    auto members = animations ? animations->Members() : std::nullopt;
    for (size_t i = 0; members && i < members->size() && root.Ok(); ++i) {
        const auto& [name, item] = (*members)[i];
        if (name.empty()) {
            animations->Fail("an animation name is empty");
            return;
        }
        if (!item.ObjectWith({"duration", "bones", "slots"})) {
            return;
        }
        AnimationData animation;
        animation.name = name;
        animation.duration = Float(item, "duration").value_or(0);
        if (item.Ok() && !(animation.duration > 0)) {
            item.Field("duration")->Fail("must be greater than 0");
        }
        if (item.Ok() && item.Has("bones")) {
            ReadBoneTimelines(*item.Field("bones"), data, animation);
        }
        if (item.Ok() && item.Has("slots")) {
            ReadSlotTimelines(*item.Field("slots"), data, animation);
        }
        if (item.Ok()) {
            data.animations.emplace(name, std::move(animation));
        }
    }
}

void ReadSkeleton(const Reader& root, SkeletonData& data) {
    if (!root.ObjectWith({"name", "bones", "slots", "animations"})) {
        return;
    }
    data.name = Name(root, "name");
    if (root.Ok()) {
        ReadBones(root, data);
    }
    if (root.Ok() && root.Has("slots")) {
        ReadSlots(root, data);
    }
    if (root.Ok() && root.Has("animations")) {
        ReadAnimations(root, data);
    }
}

}  // namespace

std::optional<SkeletonData> skeleton::ReadDocument(const std::string& text, std::string& fault) {
    json::ParseResult parsed = json::Parse(text);
    if (!parsed.Ok()) {
        fault = parsed.error;
        return std::nullopt;
    }
    Reader root(parsed.value);
    SkeletonData data;
    ReadSkeleton(root, data);
    if (!root.Ok()) {
        fault = root.Fault();
        return std::nullopt;
    }
    return data;
}

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<const SkeletonData>> byPath;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

const AnimationData* SkeletonData::FindAnimation(const std::string& animationName) const {
    auto found = animations.find(animationName);
    return found == animations.end() ? nullptr : &found->second;
}

int SkeletonData::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<SkeletonData> SkeletonData::FromJson(const std::string& text, const std::string& sourceName) {
    if (std::optional<SkeletonData> direct = skeleton::ReadDirect(text)) {
        return direct;
    }
    std::string fault;
    std::optional<SkeletonData> data = skeleton::ReadDocument(text, fault);
    if (!data) {
        Log::Error("skeleton " + sourceName + ": " + fault);
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& name) {
    std::string path = name.empty() ? std::string() : DataPath("skeletons/" + name + ".json");
    if (path.empty()) {
        Log::Error("skeleton name refused: " + Quote(name));
        return nullptr;
    }
    // Keyed by file rather than name so that a changed data root never serves another root's skeleton.
    Cache& cache = TheCache();
    if (auto cached = cache.byPath.find(path); cached != cache.byPath.end()) {
        return cached->second;
    }
    std::shared_ptr<const SkeletonData> loaded;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("skeleton file not found: " + path);
    } else {
        std::stringstream text;
        text << file.rdbuf();
        if (auto data = FromJson(text.str(), path)) {
            loaded = std::make_shared<const SkeletonData>(std::move(*data));
        }
    }
    // A failure is kept too, so a bad file is one log line, not one per object using it.
    cache.byPath[path] = loaded;
    return loaded;
}

void SkeletonData::ClearCache() {
    TheCache().byPath.clear();
}

}  // namespace zx
