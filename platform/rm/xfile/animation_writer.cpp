// Writing a scene's animation sets back as X-format text.
#include "platform/rm/interface/animation.h"

#include "platform/rm/objects/scene_animation.h"
#include "platform/rm/xfile/names.h"

#include <array>
#include <charconv>
#include <cmath>

namespace rm {

namespace {

// Writes v narrowed to float with std::to_chars in its shortest form that reads back to the same
// float, so a value read from a file as float is written with no spurious digits; 32 bytes hold
// any such form.
void Number(std::string& out, double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    out.append(buf, r.ptr);
}

void Count(std::string& out, std::size_t v) { out += std::to_string(v); }

// One AnimationKey of kind with its keys: "time; count; values;;".
template <class Key, class Values>
void WriteKeys(std::string& out, int kind, const std::vector<Key>& keys, std::size_t count, Values values)
{
    if (keys.empty())
        return;
    // kind is the key type as the calls below pass it: 0 rotation, 1 scale, 2 position, 4 matrix.
    // One position key (1, 2, 3) at time 10 comes out as "10;3;1,2,3;;;": the values end with ";;"
    // and the last key adds ";".
    out += "  AnimationKey {\n   " + std::to_string(kind) + ";\n   ";
    Count(out, keys.size());
    out += ";\n";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        out += "   ";
        Count(out, keys[k].time);
        out += ";";
        Count(out, count);
        out += ";";
        // values fills a 16-float array whose unused tail is zero; only the first count entries
        // are written.
        const std::array<float, 16> v = values(keys[k]);
        for (std::size_t i = 0; i < count; ++i) {
            Number(out, v[i]);
            out += i + 1 < count ? "," : ";;";
        }
        out += k + 1 < keys.size() ? ",\n" : ";\n";
    }
    out += "  }\n";
}

}  // namespace

std::string AnimationSetsText(IDirect3DRMFrame* scene)
{
    Frame* frame = As<Frame>(scene);
    SceneAnimation* animation = frame ? frame->SceneAnimations() : nullptr;
    // No frame, no animation data or no sets all give an empty string.
    if (!animation || animation->sets.empty())
        return {};
    std::string out;
    // Only the first set's rate is written, and only when it is a whole number from 1 to
    // 4294967295, so that it fits the DWORD the count stands for.
    const double rate = animation->sets.front().ticksPerSecond;
    if (rate >= 1 && rate <= 4294967295.0 && rate == std::floor(rate)) {
        out += "AnimTicksPerSecond {\n ";
        Count(out, static_cast<std::size_t>(rate));
        out += ";\n}\n";
    }
    for (const AnimationSet& set : animation->sets) {
        // With an empty name the brace follows the keyword's space directly; otherwise a space
        // separates name and brace.
        out += "AnimationSet " + xfile::WrittenName(set.name) + (set.name.empty() ? "{\n" : " {\n");
        for (const Animation& a : set.animations) {
            out += " Animation {\n  { " + xfile::WrittenName(a.frameName) + " }\n";
            out += std::string("  AnimationOptions { ") + (a.closed ? "0" : "1") + "; " +
                   (a.splinePositions ? "0" : "1") + "; }\n";
            auto vector = [](const VectorKey& k) { return std::array<float, 16>{k.value.x, k.value.y, k.value.z}; };
            // Quaternion keys go out w first, then x, y, z.
            WriteKeys(out, 0, a.rotations, 4, [](const RotationKey& k) {
                return std::array<float, 16>{k.value.w, k.value.x, k.value.y, k.value.z};
            });
            WriteKeys(out, 1, a.scales, 3, vector);
            WriteKeys(out, 2, a.positions, 3, vector);
            WriteKeys(out, 4, a.matrices, 16, [](const MatrixKey& k) {
                std::array<float, 16> v;
                // Row-major: entry i is row i / 4, column i % 4, so i = 6 reads m[1][2].
                for (int i = 0; i < 16; ++i)
                    v[i] = k.value.m[i / 4][i % 4];
                return v;
            });
            out += " }\n";
        }
        out += "}\n";
    }
    return out;
}

}  // namespace rm
