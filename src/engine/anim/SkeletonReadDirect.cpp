// The one-pass skeleton reader: a small JSON scanner that fills SkeletonData as it goes.
//
// Why a second reader beside the document reader in SkeletonData.cpp: building the JSON document first costs
// several times more than reading it, and the menu's first frame waits for two skeletons. The document
// reader stays the one that decides what a file means and names its faults; this one only takes the
// well-formed files we ship. Every check the document reader makes is made here too; where one fails, or the
// text takes a form this scanner leaves alone, it gives up and the document reader reads the text. That the
// two agree is held by a test over every shipped skeleton and by the skeleton fuzz target, which reads each
// input both ways and compares the results field by field.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "engine/anim/SkeletonRead.h"

namespace zx::skeleton {
namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();
// Longer numbers are left to the document reader; no shipped number comes near.
constexpr size_t kMaxNumberText = 64;
// Up to this many significant digits the decimal mantissa is exact in a double.
constexpr int kExactDigits = 15;
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // Takes c after any white space.
    bool Take(char c) {
        SkipSpace();
        if (at_ < end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool AtEnd() {
        SkipSpace();
        return at_ == end_;
    }

    bool TakeNull() {
        SkipSpace();
        if (end_ - at_ >= 4 && std::string_view(at_, 4) == "null") {
            at_ += 4;
            return true;
        }
        return false;
    }

    bool PeekNull() {
        SkipSpace();
        return at_ < end_ && *at_ == 'n';
    }

    // A string of printable ASCII without escapes; anything else is left to the document reader, which
    // decodes escapes and checks UTF-8.
    std::optional<std::string_view> String() {
        if (!Take('"')) {
            return std::nullopt;
        }
        const char* start = at_;
        while (at_ < end_) {
            unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                std::string_view text(start, size_t(at_ - start));
                ++at_;
                return text;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) {
                return std::nullopt;
            }
            ++at_;
        }
        return std::nullopt;
    }

    // A JSON number, rounded to the nearest double as the document's parser rounds it.
    std::optional<double> Number() {
        SkipSpace();
        bool negative = TakeHere('-');
        const char* start = at_;
        uint64_t mantissa = 0;
        int digits = 0;    // significant digits in the mantissa
        int exponent = 0;  // the power of ten the mantissa is scaled by
        bool integer = true;
        if (TakeHere('0')) {
            if (at_ < end_ && IsDigit(*at_)) {
                return std::nullopt;
            }
        } else if (!Digits(mantissa, digits, nullptr)) {
            return std::nullopt;
        }
        if (TakeHere('.')) {
            integer = false;
            if (!Digits(mantissa, digits, &exponent)) {
                return std::nullopt;
            }
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            bool negativeExponent = TakeHere('-');
            if (!negativeExponent) {
                TakeHere('+');
            }
            int written = 0;
            int count = 0;
            while (at_ < end_ && IsDigit(*at_)) {
                written = written < 10000 ? written * 10 + (*at_ - '0') : written;
                ++at_;
                ++count;
            }
            if (count == 0) {
                return std::nullopt;
            }
            exponent += negativeExponent ? -written : written;
        }
        double value = 0;
        if (digits <= kExactDigits && exponent >= -22 && exponent <= 22) {
            // Both factors are exact, so the one rounding of the product or quotient is the nearest double.
            value = exponent < 0 ? double(mantissa) / kExactPowers[size_t(-exponent)]
                                 : double(mantissa) * kExactPowers[size_t(exponent)];
        } else if (!Rounded(start, value)) {
            return std::nullopt;
        }
        // The parser keeps "-0" as the integer 0; only a decimal keeps the sign of a zero.
        if (negative && !(integer && value == 0)) {
            value = -value;
        }
        return value;
    }

  private:
    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    bool TakeHere(char c) {
        if (at_ < end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // One or more digits into the mantissa; leading zeros are not significant. Past kExactDigits the
    // mantissa stops growing and the number is rounded by Rounded instead. A fraction's digits lower the
    // exponent.
    bool Digits(uint64_t& mantissa, int& digits, int* exponent) {
        const char* start = at_;
        while (at_ < end_ && IsDigit(*at_)) {
            int digit = *at_ - '0';
            if (digits > 0 || digit != 0) {
                ++digits;
            }
            if (digits <= kExactDigits) {
                mantissa = mantissa * 10 + uint64_t(digit);
                if (exponent != nullptr) {
                    --*exponent;
                }
            }
            ++at_;
        }
        return at_ > start;
    }

    // The text from start to here, checked above as a JSON number without its sign, rounded by the C library.
    bool Rounded(const char* start, double& value) const {
        size_t length = size_t(at_ - start);
        if (length >= kMaxNumberText) {
            return false;
        }
        std::array<char, kMaxNumberText> text{};
        std::copy(start, at_, text.begin());
        char* stop = nullptr;
        value = std::strtod(text.data(), &stop);
        return stop == text.data() + length && std::isfinite(value);
    }

    const char* at_;
    const char* end_;
};

// Reads "{ key: value, ... }", calling onMember(key) with the scanner at each value.
template <class OnMember>
bool ReadObject(Scanner& in, OnMember onMember) {
    if (!in.Take('{')) {
        return false;
    }
    if (in.Take('}')) {
        return true;
    }
    do {
        std::optional<std::string_view> key = in.String();
        if (!key || !in.Take(':') || !onMember(*key)) {
            return false;
        }
    } while (in.Take(','));
    return in.Take('}');
}

// Reads "[ value, ... ]", calling onElement() with the scanner at each element; at least minCount of them.
template <class OnElement>
bool ReadArray(Scanner& in, size_t minCount, OnElement onElement) {
    if (!in.Take('[')) {
        return false;
    }
    size_t count = 0;
    if (!in.Take(']')) {
        do {
            if (!onElement()) {
                return false;
            }
            ++count;
        } while (in.Take(','));
        if (!in.Take(']')) {
            return false;
        }
    }
    return count >= minCount;
}

// The fields of one object, each allowed once.
class Fields {
  public:
    // Past kMaxFields a name is left out, and reads as unknown, which gives the text to the document reader.
    Fields(std::initializer_list<std::string_view> names) : count_(std::min(names.size(), kMaxFields)) {
        std::copy_n(names.begin(), count_, names_.begin());
    }

    // The index of key among the names; -1 for an unknown or repeated field.
    int Index(std::string_view key) {
        for (size_t index = 0; index < count_; ++index) {
            if (names_[index] == key) {
                uint32_t bit = 1u << index;
                if (seen_ & bit) {
                    return -1;
                }
                seen_ |= bit;
                return int(index);
            }
        }
        return -1;
    }

    bool Seen(int index) const { return (seen_ >> index) & 1u; }

  private:
    static constexpr size_t kMaxFields = 8;
    std::array<std::string_view, kMaxFields> names_{};
    size_t count_;
    uint32_t seen_ = 0;
};

// A number that narrows to a float without leaving its range.
bool ReadFloat(Scanner& in, float& out, double low = -kFloatMax, double high = kFloatMax) {
    std::optional<double> value = in.Number();
    if (!value || !(*value >= low && *value <= high)) {
        return false;
    }
    out = static_cast<float>(*value);
    return true;
}

bool ReadName(Scanner& in, std::string& out, bool mayBeEmpty = false) {
    std::optional<std::string_view> text = in.String();
    if (!text || (text->empty() && !mayBeEmpty)) {
        return false;
    }
    out = *text;
    return true;
}

// [r, g, b] or [r, g, b, a], each within [0, 1].
bool ReadColor(Scanner& in, Color& out) {
    std::array<float, 4> rgba = {1, 1, 1, 1};
    size_t count = 0;
    bool read = ReadArray(in, 3, [&] { return count < rgba.size() && ReadFloat(in, rgba[count++], 0, 1); });
    if (read) {
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    return read;
}

bool ReadCurve(Scanner& in, Curve& out) {
    std::optional<std::string_view> name = in.String();
    if (name == "linear") {
        out = Curve::Linear;
    } else if (name == "stepped") {
        out = Curve::Stepped;
    } else if (name == "smooth") {
        out = Curve::Smooth;
    } else {
        return false;
    }
    return true;
}

// Bone keys and setup poses share these fields, by their index in a Fields list that starts with them.
bool ReadPoseField(Scanner& in, int index, BonePose& pose) {
    std::array<float*, 5> parts = {&pose.x, &pose.y, &pose.rotation, &pose.scaleX, &pose.scaleY};
    return ReadFloat(in, *parts[size_t(index)]);
}

bool ReadBone(Scanner& in, SkeletonData& data) {
    enum { kX, kY, kRotation, kScaleX, kScaleY, kName, kParent, kLength };
    Fields fields{"x", "y", "rotation", "scaleX", "scaleY", "name", "parent", "length"};
    BoneData bone;
    bool read = ReadObject(in, [&](std::string_view key) {
        int index = fields.Index(key);
        switch (index) {
            case kName:
                return ReadName(in, bone.name) && data.FindBone(bone.name) < 0;
            case kParent: {
                // A null parent marks a root, as an absent one does.
                if (in.PeekNull()) {
                    return in.TakeNull();
                }
                std::string parent;
                if (!ReadName(in, parent, true)) {
                    return false;
                }
                bone.parent = data.FindBone(parent);
                return bone.parent >= 0;
            }
            case kLength:
                return ReadFloat(in, bone.length);
            case -1:
                return false;
            default:
                return ReadPoseField(in, index, bone.setup);
        }
    });
    if (!read || !fields.Seen(kName)) {
        return false;
    }
    data.bones.push_back(std::move(bone));
    return true;
}

bool ReadSlot(Scanner& in, SkeletonData& data) {
    enum { kName, kBone, kSprite, kWidth, kHeight, kX, kY, kColor };
    Fields fields{"name", "bone", "sprite", "width", "height", "x", "y", "color"};
    SlotData slot;
    bool read = ReadObject(in, [&](std::string_view key) {
        switch (fields.Index(key)) {
            case kName:
                return ReadName(in, slot.name) && data.FindSlot(slot.name) < 0;
            case kBone: {
                std::string bone;
                if (!ReadName(in, bone)) {
                    return false;
                }
                slot.bone = data.FindBone(bone);
                return slot.bone >= 0;
            }
            case kSprite:
                return ReadName(in, slot.sprite, true);
            case kWidth:
                return ReadFloat(in, slot.size.x, 0);
            case kHeight:
                return ReadFloat(in, slot.size.y, 0);
            case kX:
                return ReadFloat(in, slot.offset.x);
            case kY:
                return ReadFloat(in, slot.offset.y);
            case kColor:
                return ReadColor(in, slot.color);
            default:
                return false;
        }
    });
    if (!read || !fields.Seen(kName) || !fields.Seen(kBone)) {
        return false;
    }
    data.slots.push_back(std::move(slot));
    return true;
}

// A timeline's key list: at least one key, times strictly increasing. Whether they lie within the
// animation's duration is checked once the animation is read, as its duration may come after its keys.
template <class Key, class ReadKey>
bool ReadKeys(Scanner& in, std::vector<Key>& out, ReadKey readKey) {
    return ReadArray(in, 1, [&] {
        Key key;
        if (!readKey(in, key) || (!out.empty() && key.time <= out.back().time)) {
            return false;
        }
        out.push_back(std::move(key));
        return true;
    });
}

bool ReadBoneKey(Scanner& in, BoneKey& key) {
    enum { kX, kY, kRotation, kScaleX, kScaleY, kCurve, kTime };
    Fields fields{"x", "y", "rotation", "scaleX", "scaleY", "curve", "time"};
    bool read = ReadObject(in, [&](std::string_view name) {
        switch (int index = fields.Index(name)) {
            case kCurve:
                return ReadCurve(in, key.curve);
            case kTime:
                return ReadFloat(in, key.time);
            case -1:
                return false;
            default:
                return ReadPoseField(in, index, key.pose);
        }
    });
    return read && fields.Seen(kTime);
}

bool ReadColorKey(Scanner& in, ColorKey& key) {
    enum { kTime, kColor, kCurve };
    Fields fields{"time", "color", "curve"};
    bool read = ReadObject(in, [&](std::string_view name) {
        switch (fields.Index(name)) {
            case kTime:
                return ReadFloat(in, key.time);
            case kColor:
                return ReadColor(in, key.color);
            case kCurve:
                return ReadCurve(in, key.curve);
            default:
                return false;
        }
    });
    return read && fields.Seen(kTime) && fields.Seen(kColor);
}

bool ReadSpriteKey(Scanner& in, SpriteKey& key) {
    enum { kTime, kSprite };
    Fields fields{"time", "sprite"};
    bool read = ReadObject(in, [&](std::string_view name) {
        switch (fields.Index(name)) {
            case kTime:
                return ReadFloat(in, key.time);
            case kSprite:
                return ReadName(in, key.sprite, true);
            default:
                return false;
        }
    });
    return read && fields.Seen(kTime) && fields.Seen(kSprite);
}

// {"BONE": [keys...], ...}
bool ReadBoneTimelines(Scanner& in, const SkeletonData& data, AnimationData& animation) {
    return ReadObject(in, [&](std::string_view name) {
        int bone = data.FindBone(std::string(name));
        if (bone < 0 || animation.boneKeys.count(bone) > 0) {
            return false;
        }
        return ReadKeys(in, animation.boneKeys[bone], ReadBoneKey);
    });
}

// {"SLOT": {"color": [keys...], "sprite": [keys...]}, ...}
bool ReadSlotTimelines(Scanner& in, const SkeletonData& data, AnimationData& animation) {
    return ReadObject(in, [&](std::string_view name) {
        int slot = data.FindSlot(std::string(name));
        if (slot < 0 || animation.slotKeys.count(slot) > 0) {
            return false;
        }
        SlotTimeline& timeline = animation.slotKeys[slot];
        enum { kColor, kSprite };
        Fields fields{"color", "sprite"};
        return ReadObject(in, [&](std::string_view list) {
            switch (fields.Index(list)) {
                case kColor:
                    return ReadKeys(in, timeline.color, ReadColorKey);
                case kSprite:
                    return ReadKeys(in, timeline.sprite, ReadSpriteKey);
                default:
                    return false;
            }
        });
    });
}

template <class Key>
bool WithinDuration(const std::vector<Key>& keys, float duration) {
    return keys.empty() || (keys.front().time >= 0 && keys.back().time <= duration);
}

bool KeysWithinDuration(const AnimationData& animation) {
    for (const auto& [bone, keys] : animation.boneKeys) {
        if (!WithinDuration(keys, animation.duration)) {
            return false;
        }
    }
    for (const auto& [slot, timeline] : animation.slotKeys) {
        if (!WithinDuration(timeline.color, animation.duration) ||
            !WithinDuration(timeline.sprite, animation.duration)) {
            return false;
        }
    }
    return true;
}

bool ReadAnimation(Scanner& in, const SkeletonData& data, AnimationData& animation) {
    enum { kDuration, kBones, kSlots };
    Fields fields{"duration", "bones", "slots"};
    bool read = ReadObject(in, [&](std::string_view key) {
        switch (fields.Index(key)) {
            case kDuration:
                return ReadFloat(in, animation.duration) && animation.duration > 0;
            case kBones:
                return ReadBoneTimelines(in, data, animation);
            case kSlots:
                return ReadSlotTimelines(in, data, animation);
            default:
                return false;
        }
    });
    return read && fields.Seen(kDuration) && KeysWithinDuration(animation);
}

bool ReadAnimations(Scanner& in, SkeletonData& data) {
    return ReadObject(in, [&](std::string_view key) {
        std::string name(key);
        if (name.empty() || data.animations.count(name) > 0) {
            return false;
        }
        AnimationData animation;
        animation.name = name;
        if (!ReadAnimation(in, data, animation)) {
            return false;
        }
        data.animations.emplace(std::move(name), std::move(animation));
        return true;
    });
}

}  // namespace

std::optional<SkeletonData> ReadDirect(std::string_view text) {
    Scanner in(text);
    SkeletonData data;
    // Slots name bones and animations name both, so they must come in that order.
    enum { kBones, kSlots, kAnimations, kName };
    Fields fields{"bones", "slots", "animations", "name"};
    bool read = ReadObject(in, [&](std::string_view key) {
        switch (fields.Index(key)) {
            case kBones:
                return ReadArray(in, 1, [&] { return ReadBone(in, data); });
            case kSlots:
                return fields.Seen(kBones) && !fields.Seen(kAnimations) &&
                       ReadArray(in, 0, [&] { return ReadSlot(in, data); });
            case kAnimations:
                return fields.Seen(kBones) && ReadAnimations(in, data);
            case kName:
                return ReadName(in, data.name);
            default:
                return false;
        }
    });
    if (!read || !in.AtEnd() || !fields.Seen(kBones) || !fields.Seen(kName)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace zx::skeleton
