// Skeleton files: reading and validating data/skeletons/NAME.json, and the shared cache of loaded skeletons.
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
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "engine/anim/Skeleton.h"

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

// Reads one document; the first problem found is kept with where it is, and every reader returns false from
// then.
class Reader {
  public:
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    bool Object(const Json& value, const std::string& where, std::initializer_list<std::string_view> fields) {
        if (!value.is_object()) {
            return Fail(where, "expected an object");
        }
        for (const auto& [key, unused] : value.items()) {
            bool known = false;
            for (std::string_view field : fields) {
                known = known || key == field;
            }
            if (!known) {
                return Fail(where, "unknown field " + Quote(key));
            }
        }
        return true;
    }

    bool Number(const Json& object, const char* key, const std::string& where, float& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_number()) {
            return Fail(where, Quote(key) + " must be a number");
        }
        double value = found->get<double>();
        // Narrowing a double beyond the float range is undefined, so it is refused first.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            return Fail(where, Quote(key) + " is out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool RequiredNumber(const Json& object, const char* key, const std::string& where, float& out) {
        if (!object.contains(key)) {
            return Fail(where, "missing " + Quote(key));
        }
        return Number(object, key, where, out);
    }

    bool String(const Json& object, const char* key, const std::string& where, std::string& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_string()) {
            return Fail(where, Quote(key) + " must be a string");
        }
        out = found->get<std::string>();
        return true;
    }

    bool Name(const Json& object, const char* key, const std::string& where, std::string& out) {
        if (!object.contains(key)) {
            return Fail(where, "missing " + Quote(key));
        }
        if (!String(object, key, where, out)) {
            return false;
        }
        return !out.empty() || Fail(where, Quote(key) + " is empty");
    }

    bool ColorValue(const Json& value, const std::string& where, Color& out) {
        if (!value.is_array() || value.size() < 3 || value.size() > 4) {
            return Fail(where, "'color' must be [r, g, b] or [r, g, b, a]");
        }
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                return Fail(where, "'color' must hold numbers");
            }
            double part = value[i].get<double>();
            if (!(part >= 0 && part <= 1)) {
                return Fail(where, "'color' parts must be within [0, 1]");
            }
            parts[i] = static_cast<float>(part);
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }

    bool CurveValue(const Json& object, const std::string& where, Curve& out) {
        std::string name = "linear";
        if (!String(object, "curve", where, name)) {
            return false;
        }
        if (name == "linear") {
            out = Curve::Linear;
        } else if (name == "stepped") {
            out = Curve::Stepped;
        } else if (name == "smooth") {
            out = Curve::Smooth;
        } else {
            return Fail(where, "unknown curve " + Quote(name) + " (linear, stepped or smooth)");
        }
        return true;
    }

    // The key list of one timeline: a non-empty array whose times increase within [0, duration].
    template <class Key, class ReadKey>
    bool Keys(const Json& list, const std::string& where, float duration, std::vector<Key>& out,
              ReadKey readKey) {
        if (!list.is_array() || list.empty()) {
            return Fail(where, "expected a non-empty array of keys");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = where + " key " + std::to_string(i);
            Key key;
            if (!readKey(list[i], at, key) || !RequiredNumber(list[i], "time", at, key.time)) {
                return false;
            }
            if (key.time < 0 || key.time > duration) {
                return Fail(at, "time " + Num(key.time) + " is outside [0, " + Num(duration) + "]");
            }
            if (!out.empty() && key.time <= out.back().time) {
                return Fail(at, "time " + Num(key.time) + " does not come after " + Num(out.back().time));
            }
            out.push_back(std::move(key));
        }
        return true;
    }
};

bool ReadBones(Reader& in, const Json& list, SkeletonData& data) {
    if (!list.is_array() || list.empty()) {
        return in.Fail("bones", "expected a non-empty array");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        std::string where = "bones[" + std::to_string(i) + "]";
        BoneData bone;
        if (!in.Object(item, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}) ||
            !in.Name(item, "name", where, bone.name)) {
            return false;
        }
        where = "bone " + Quote(bone.name);
        if (data.FindBone(bone.name) >= 0) {
            return in.Fail(where, "defined twice");
        }
        if (auto parent = item.find("parent"); parent != item.end() && !parent->is_null()) {
            if (!parent->is_string()) {
                return in.Fail(where, "'parent' must be a bone name");
            }
            std::string parentName = parent->get<std::string>();
            bone.parent = data.FindBone(parentName);
            if (bone.parent < 0) {
                bool later = false;
                for (size_t j = i; j < list.size(); ++j) {
                    later = later || (list[j].is_object() && list[j].value("name", Json()) == parentName);
                }
                return in.Fail(where, later ? "parent " + Quote(parentName) + " must come before it"
                                            : "unknown parent " + Quote(parentName));
            }
        }
        BonePose& pose = bone.setup;
        if (!in.Number(item, "x", where, pose.x) || !in.Number(item, "y", where, pose.y) ||
            !in.Number(item, "rotation", where, pose.rotation) ||
            !in.Number(item, "scaleX", where, pose.scaleX) ||
            !in.Number(item, "scaleY", where, pose.scaleY) ||
            !in.Number(item, "length", where, bone.length)) {
            return false;
        }
        data.bones.push_back(std::move(bone));
    }
    return true;
}

bool ReadSlots(Reader& in, const Json& list, SkeletonData& data) {
    if (!list.is_array()) {
        return in.Fail("slots", "expected an array");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        std::string where = "slots[" + std::to_string(i) + "]";
        SlotData slot;
        std::string boneName;
        if (!in.Object(item, where, {"name", "bone", "sprite", "width", "height", "x", "y", "color"}) ||
            !in.Name(item, "name", where, slot.name)) {
            return false;
        }
        where = "slot " + Quote(slot.name);
        if (data.FindSlot(slot.name) >= 0) {
            return in.Fail(where, "defined twice");
        }
        if (!in.Name(item, "bone", where, boneName)) {
            return false;
        }
        slot.bone = data.FindBone(boneName);
        if (slot.bone < 0) {
            return in.Fail(where, "unknown bone " + Quote(boneName));
        }
        if (!in.String(item, "sprite", where, slot.sprite) || !in.Number(item, "width", where, slot.size.x) ||
            !in.Number(item, "height", where, slot.size.y) || !in.Number(item, "x", where, slot.offset.x) ||
            !in.Number(item, "y", where, slot.offset.y)) {
            return false;
        }
        if (slot.size.x < 0 || slot.size.y < 0) {
            return in.Fail(where, "'width' and 'height' must not be negative");
        }
        if (item.contains("color") && !in.ColorValue(item["color"], where, slot.color)) {
            return false;
        }
        data.slots.push_back(std::move(slot));
    }
    return true;
}

bool ReadBoneTimelines(Reader& in, const Json& bones, const std::string& where, const SkeletonData& data,
                       AnimationData& animation) {
    if (!bones.is_object()) {
        return in.Fail(where, "'bones' must be an object of bone names");
    }
    for (const auto& [boneName, list] : bones.items()) {
        std::string at = where + " bone " + Quote(boneName);
        int bone = data.FindBone(boneName);
        if (bone < 0) {
            return in.Fail(at, "no such bone");
        }
        auto readKey = [&in](const Json& item, const std::string& keyAt, BoneKey& key) {
            BonePose& pose = key.pose;
            return in.Object(item, keyAt, {"time", "x", "y", "rotation", "scaleX", "scaleY", "curve"}) &&
                   in.Number(item, "x", keyAt, pose.x) && in.Number(item, "y", keyAt, pose.y) &&
                   in.Number(item, "rotation", keyAt, pose.rotation) &&
                   in.Number(item, "scaleX", keyAt, pose.scaleX) &&
                   in.Number(item, "scaleY", keyAt, pose.scaleY) && in.CurveValue(item, keyAt, key.curve);
        };
        if (!in.Keys(list, at, animation.duration, animation.boneKeys[bone], readKey)) {
            return false;
        }
    }
    return true;
}

bool ReadSlotTimelines(Reader& in, const Json& slots, const std::string& where, const SkeletonData& data,
                       AnimationData& animation) {
    if (!slots.is_object()) {
        return in.Fail(where, "'slots' must be an object of slot names");
    }
    for (const auto& [slotName, timelines] : slots.items()) {
        std::string at = where + " slot " + Quote(slotName);
        int slot = data.FindSlot(slotName);
        if (slot < 0) {
            return in.Fail(at, "no such slot");
        }
        if (!in.Object(timelines, at, {"color", "sprite"})) {
            return false;
        }
        SlotTimeline& timeline = animation.slotKeys[slot];
        auto readColor = [&in](const Json& item, const std::string& keyAt, ColorKey& key) {
            if (!in.Object(item, keyAt, {"time", "color", "curve"})) {
                return false;
            }
            if (!item.contains("color")) {
                return in.Fail(keyAt, "missing 'color'");
            }
            return in.ColorValue(item["color"], keyAt, key.color) && in.CurveValue(item, keyAt, key.curve);
        };
        auto readSprite = [&in](const Json& item, const std::string& keyAt, SpriteKey& key) {
            if (!in.Object(item, keyAt, {"time", "sprite"})) {
                return false;
            }
            if (!item.contains("sprite")) {
                return in.Fail(keyAt, "missing 'sprite'");
            }
            return in.String(item, "sprite", keyAt, key.sprite);
        };
        if ((timelines.contains("color") &&
             !in.Keys(timelines["color"], at + " color", animation.duration, timeline.color, readColor)) ||
            (timelines.contains("sprite") && !in.Keys(timelines["sprite"], at + " sprite", animation.duration,
                                                      timeline.sprite, readSprite))) {
            return false;
        }
    }
    return true;
}

bool ReadAnimations(Reader& in, const Json& animations, SkeletonData& data) {
    if (!animations.is_object()) {
        return in.Fail("animations", "expected an object of animation names");
    }
    for (const auto& [name, item] : animations.items()) {
        std::string where = "animation " + Quote(name);
        if (name.empty()) {
            return in.Fail("animations", "an animation name is empty");
        }
        AnimationData animation;
        animation.name = name;
        if (!in.Object(item, where, {"duration", "bones", "slots"}) ||
            !in.RequiredNumber(item, "duration", where, animation.duration)) {
            return false;
        }
        if (!(animation.duration > 0)) {
            return in.Fail(where, "'duration' must be greater than 0");
        }
        if ((item.contains("bones") && !ReadBoneTimelines(in, item["bones"], where, data, animation)) ||
            (item.contains("slots") && !ReadSlotTimelines(in, item["slots"], where, data, animation))) {
            return false;
        }
        data.animations.emplace(name, std::move(animation));
    }
    return true;
}

bool ReadSkeleton(Reader& in, const Json& document, SkeletonData& data) {
    if (!in.Object(document, "document", {"name", "bones", "slots", "animations"}) ||
        !in.Name(document, "name", "document", data.name)) {
        return false;
    }
    if (!document.contains("bones")) {
        return in.Fail("document", "missing 'bones'");
    }
    return ReadBones(in, document["bones"], data) &&
           (!document.contains("slots") || ReadSlots(in, document["slots"], data)) &&
           (!document.contains("animations") || ReadAnimations(in, document["animations"], data));
}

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
    json::ParseResult parsed = json::Parse(text);
    if (!parsed.Ok()) {
        Log::Error("skeleton " + sourceName + ": " + parsed.error);
        return std::nullopt;
    }
    const Json& document = parsed.value;
    Reader in;
    SkeletonData data;
    if (!ReadSkeleton(in, document, data)) {
        Log::Error("skeleton " + sourceName + ": " + in.error);
        return std::nullopt;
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
