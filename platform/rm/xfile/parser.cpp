// The X-format objects: frames, meshes and what they hold, materials, textures and the file.
#include "platform/rm/xfile/parser.h"

#include "platform/rm/base/large_list.h"
#include "platform/rm/images/texture_file.h"
#include "platform/rm/interface/animation.h"
#include "platform/rm/objects/skin.h"
#include "platform/rm/objects/corner_normals.h"
#include "platform/rm/xfile/file_encoding.h"
#include "platform/rm/xfile/value_reader.h"
#include "platform/sys/guid.h"
#include "platform/sys/joined_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace rm::xfile {

namespace {

// The coordinates of a list of vectors, one after the other.
D3DVALUE* Floats(std::vector<D3DVECTOR>& vectors)
{
    // The assert ties the layout to three packed D3DVALUEs, which lets ReadFloats fill every
    // vector's x, y and z as one flat run of three values per vector; the pointer goes stale once
    // the vector is resized.
    static_assert(sizeof(D3DVECTOR) == 3 * sizeof(D3DVALUE));
    return reinterpret_cast<D3DVALUE*>(vectors.data());
}

// Limit of ReadIndex for indexes that are checked later, when what they point at is known.
constexpr std::size_t kAnyIndex = std::size_t{1} << 32;

// The text between < and >, blanks around it allowed: 8-4-4-4-12 hex digits.
bool WellFormedGuid(std::string_view text)
{
    // Only spaces and tabs are trimmed; what is left, wrapped in braces, must convert with
    // StringToGuid, so the text between < and > passes exactly when that braced form is accepted.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return StringToGuid(JoinedText({"{", text, "}"})).has_value();
}

// A material as faces use it: diffuse colour on the face, the rest in the material object.
struct MaterialInfo {
    // 0xFFFFFFFF is opaque white in D3DCOLOR's ARGB packing; ParseMaterial replaces it with the
    // file's RGBA.
    D3DCOLOR color = 0xFFFFFFFFu;
    RefPtr<Material> material;
    RefPtr<Texture> texture;
};

// A mesh as read, in the lists the builder keeps, which it takes over whole.
struct MeshData {
    std::vector<D3DVECTOR> positions;
    std::vector<FaceRecord> faces;       // corners, in default colour and material
    std::vector<FaceCorner> corners;     // of all faces, face after face
    std::vector<D3DVECTOR> normals;
    bool normalsFit = false;             // the corners' normal indexes are set from the normal list
    bool someNormalsBroken = false;      // some normal of the list is not finite
    std::vector<TexCoord> texCoords;
    std::vector<std::pair<DWORD, D3DCOLOR>> vertexColors;
    std::vector<DWORD> faceMaterials;    // per face, index into materials
    std::vector<MaterialInfo> materials;
};

// One entry per name: frames, meshes and materials each write only their own field, so one name
// can carry all three, and a later object of the same kind and name takes the name over.
struct Named {
    RefPtr<Frame> frame;
    RefPtr<MeshBuilder> mesh;
    const MaterialInfo* material = nullptr;  // points into materialStore_
};

// Parser reads the body as a recursive descent: Run takes top-level objects, and each Parse
// function reads its object's fixed values through the ValueReader calls, then hands nested
// objects to Children, whose first lambda gets each child's identifier and name and whose second
// gets each {name} reference. Lookups by name go through named_, filled as objects are read. Any
// false return stops the whole parse, and ParseScene then drops the partial result.
class Parser : private ValueReader {
public:
    Parser(std::string_view data, const BodyEncoding& encoding, const TextureSource& textures, ParseResult* result)
        : ValueReader(data, result, encoding), textures_(textures)
    {
    }

    bool Run();

private:
    bool ParseFrame(std::string_view name, int depth, RefPtr<Frame>* out);
    bool ParseTransform(Matrix* m);
    bool ParseMesh(std::string_view name, RefPtr<MeshBuilder>* out);
    bool ParseNormals(MeshData& mesh);
    bool ParseTexCoords(MeshData& mesh);
    bool ParseVertexColors(MeshData& mesh);
    bool ParseMaterialList(MeshData& mesh);
    bool ParseMaterial(std::string_view name, MaterialInfo* out);
    // A Material outside a material list: kept for references to its name.
    bool ParseNamedMaterial(std::string_view name)
    {
        MaterialInfo info;
        return ParseMaterial(name, &info);
    }
    void MendBrokenNormals(MeshData& mesh);
    bool ParseTextureFilename(RefPtr<Texture>* texture);
    RefPtr<MeshBuilder> Build(MeshData& mesh);
    const MaterialInfo* StoreMaterial(std::string_view name, MaterialInfo info);
    bool ParseSkinWeights(DWORD vertexCount, Skin& skin);
    bool ParseAnimationSet(std::string_view name);
    bool ParseAnimation(std::string_view name, Animation* out);
    bool ParseAnimationKey(Animation& animation);
    bool ParseAnimationOptions(Animation& animation);
    bool ParseTicksPerSecond();
    bool SkipChildren();
    // Binds animations and bones to their frames by name and keeps them in the result.
    void BindAnimation();

    const TextureSource& textures_;
    // Filled while reading, so a {name} reference can only reach an object that appeared earlier
    // in the file.
    std::unordered_map<std::string, Named> named_;
    // unique_ptr keeps each MaterialInfo at a fixed address while the vector grows, which the
    // material pointers in named_ rely on.
    std::vector<std::unique_ptr<MaterialInfo>> materialStore_;
    // Keyed by the path after backslash rewriting; a texture that failed to load is cached as
    // null, so it is not asked for again.
    std::unordered_map<std::string, RefPtr<Texture>> textureCache_;
    // Meshes drawn through a reference in some frame; Run flags the top-level meshes found here.
    std::unordered_set<MeshBuilder*> referencedMeshes_;
    std::vector<AnimationSet> sets_;
    // Meshes whose skin got at least one bone; their bones are matched to frames only in
    // BindAnimation, when every frame name is known.
    std::vector<RefPtr<MeshBuilder>> skinned_;
    DWORD ticksPerSecond_ = 0;  // 0: the file gives none
};

// ---- Frames ------------------------------------------------------------------------------

bool Parser::ParseTransform(Matrix* m)
{
    // The matrix's values come row by row; children of the transform are skipped and references
    // inside it are ignored.
    for (auto& row : m->m)
        for (D3DVALUE& v : row)
            if (!ReadFloat(&v))
                return false;
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

bool Parser::ParseFrame(std::string_view name, int depth, RefPtr<Frame>* out)
{
    // A top-level frame has depth 1; nesting past kMaxFrameDepth fails the load rather than
    // recursing further, which bounds the recursion.
    if (depth > kMaxFrameDepth)
        return Fail("frames nested too deep");
    RefPtr<Frame> frame = RefPtr<Frame>::Adopt(new Frame);
    if (!name.empty()) {
        frame->SetNameText(std::string(name));
        // Named before its children are read, so a reference later in this frame's body or after
        // it can find it; a later frame of the same name replaces it in named_.
        named_[std::string(name)].frame = frame;
    }
    bool ok = Children(
        [&](std::string_view id, std::string_view childName) {
            if (SameIdentifier(id, "FrameTransformMatrix")) {
                Matrix m;
                if (!ParseTransform(&m))
                    return false;
                frame->SetLocal(m);
                return true;
            }
            if (SameIdentifier(id, "Frame")) {
                RefPtr<Frame> child;
                if (!ParseFrame(childName, depth + 1, &child))
                    return false;
                // The child joins this frame only after its whole body parsed; on failure it is
                // dropped with the partial result.
                child->AttachTo(frame.get());
                return true;
            }
            if (SameIdentifier(id, "Mesh")) {
                RefPtr<MeshBuilder> mesh;
                if (!ParseMesh(childName, &mesh))
                    return false;
                // A skinned mesh remembers the frame it was read inside, besides the bone frames
                // bound later.
                if (Skin* skin = mesh->GetSkin())
                    skin->meshFrame.Reset(frame.get());
                frame->AppendVisual(mesh.get());
                return true;
            }
            if (SameIdentifier(id, "Material"))
                return ParseNamedMaterial(childName);
            return SkipBody();
        },
        [&](std::string_view ref) {
            auto it = named_.find(std::string(ref));
            // An unknown name fails the whole load, while a name that is only a frame or a
            // material is accepted and adds nothing.
            if (it == named_.end())
                return Fail("reference to an unknown object");
            // A reference to a frame (an instance) is not drawn and is passed over.
            if (it->second.mesh) {
                frame->AppendVisual(it->second.mesh.get());
                // Recorded so Run can flag a top-level mesh that some frame also draws by
                // reference.
                referencedMeshes_.insert(it->second.mesh.get());
            }
            return true;
        });
    if (!ok)
        return false;
    *out = std::move(frame);
    return true;
}

// ---- Meshes ------------------------------------------------------------------------------

bool Parser::ParseMesh(std::string_view name, RefPtr<MeshBuilder>* out)
{
    MeshData mesh;
    DWORD vertexCount = 0, faceCount = 0;
    // The second argument matches how many values each counted item holds: 3 floats per vertex
    // here.
    if (!ReadCount(&vertexCount, 3))
        return false;
    ResizeLarge(mesh.positions, vertexCount);
    if (!ReadFloats(Floats(mesh.positions), 3 * std::size_t{vertexCount}, true))
        return false;
    if (!ReadCount(&faceCount, 1))
        return false;
    ResizeLarge(mesh.faces, faceCount);
    // Most meshes are triangles or quads: room for quads saves growing the list step by step.
    ReserveLarge(mesh.corners, std::min<std::size_t>(std::size_t{faceCount} * 4, Remaining()));
    for (FaceRecord& face : mesh.faces) {
        DWORD n = 0;
        if (!ReadCount(&n, 1))
            return false;
        // first is the face's offset into the shared corner list, so face f's corners are
        // corners[first, first + count); with faces of 3 and 4 corners the second face starts at
        // 3.
        face.first = static_cast<DWORD>(mesh.corners.size());
        face.count = n;
        for (DWORD i = 0; i < n; ++i) {
            DWORD index = 0;
            // Every corner's vertex index is checked against vertexCount here; its normal stays
            // kNoNormal unless a fitting MeshNormals fills it.
            if (!ReadIndex(&index, vertexCount))
                return false;
            mesh.corners.push_back({index, FaceCorner::kNoNormal});
        }
    }
    // SkinWeights children add bones to this skin; it is attached to the mesh only when at least
    // one arrived.
    auto skin = std::make_shared<Skin>();
    bool ok = Children(
        [&](std::string_view id, std::string_view childName) {
            if (SameIdentifier(id, "SkinWeights"))
                return ParseSkinWeights(vertexCount, *skin);
            if (SameIdentifier(id, "MeshNormals"))
                return ParseNormals(mesh);
            if (SameIdentifier(id, "MeshTextureCoords"))
                return ParseTexCoords(mesh);
            if (SameIdentifier(id, "MeshVertexColors"))
                return ParseVertexColors(mesh);
            if (SameIdentifier(id, "MeshMaterialList"))
                return ParseMaterialList(mesh);
            if (SameIdentifier(id, "Material"))
                return ParseNamedMaterial(childName);
            return SkipBody();  // MeshFaceWraps, duplication indices, XSkinMeshHeader, unknown
        },
        [](std::string_view) { return true; });
    if (!ok)
        return false;
    // Built only after every child, since materials, normals and vertex colours all feed the
    // builder; Build moves the lists out of mesh.
    RefPtr<MeshBuilder> builder = Build(mesh);
    if (!skin->bones.empty()) {
        builder->SetSkin(std::move(skin));
        skinned_.push_back(builder);
    }
    if (!name.empty()) {
        builder->SetNameText(std::string(name));
        // The name is registered only once the mesh is complete, replacing any earlier mesh of the
        // same name.
        named_[std::string(name)].mesh = builder;
    }
    *out = std::move(builder);
    return true;
}

bool Parser::ParseNormals(MeshData& mesh)
{
    DWORD normalCount = 0, faceCount = 0;
    if (!ReadCount(&normalCount, 3))
        return false;
    ResizeLarge(mesh.normals, normalCount);
    if (!ReadFloats(Floats(mesh.normals), 3 * std::size_t{normalCount}, false))
        return false;
    // Finite normals are normalized; broken ones stay in place so indexes into the list keep their
    // meaning, and are mended later only if the list is used.
    for (D3DVECTOR& n : mesh.normals) {
        if (IsFinite(n))
            n = Normalized(n);
        else
            mesh.someNormalsBroken = true;
    }
    if (!ReadCount(&faceCount, 1))
        return false;
    // Face normal lists that do not match the faces corner for corner are read and dropped:
    // the mesh then gets generated normals. The indexes go straight into the corners as long as
    // the lists match.
    bool fits = faceCount == mesh.faces.size();
    // Example: faces of 3 and 4 corners with a face normal list of 3 and 3 indexes: face 0's
    // corners are filled, face 1 turns fits false, and the clearing below undoes face 0 too.
    for (DWORD f = 0; f < faceCount; ++f) {
        DWORD n = 0;
        if (!ReadCount(&n, 1))
            return false;
        fits = fits && n == mesh.faces[f].count;
        for (DWORD i = 0; i < n; ++i) {
            DWORD index = 0;
            // Indexes are bounds-checked against normalCount even when the list will be dropped,
            // so a bad index still fails the load.
            if (!ReadIndex(&index, normalCount))
                return false;
            if (fits)
                mesh.corners[mesh.faces[f].first + i].normal = index;
        }
    }
    // An empty list of faces gives nothing to fit.
    mesh.normalsFit = fits && !mesh.corners.empty();
    if (!mesh.normalsFit)
        for (FaceCorner& corner : mesh.corners)
            corner.normal = FaceCorner::kNoNormal;
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

bool Parser::ParseTexCoords(MeshData& mesh)
{
    DWORD count = 0;
    if (!ReadCount(&count, 2))
        return false;
    ResizeLarge(mesh.texCoords, count);
    static_assert(sizeof(TexCoord) == 2 * sizeof(D3DVALUE));
    if (!ReadFloats(reinterpret_cast<D3DVALUE*>(mesh.texCoords.data()), 2 * std::size_t{count}, false))
        return false;
    // A non-finite coordinate becomes 0 instead of failing the mesh.
    for (TexCoord& tc : mesh.texCoords) {
        if (!std::isfinite(tc.u))
            tc.u = 0;
        if (!std::isfinite(tc.v))
            tc.v = 0;
    }
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

bool Parser::ParseVertexColors(MeshData& mesh)
{
    DWORD count = 0;
    if (!ReadCount(&count, 5))
        return false;
    ReserveLarge(mesh.vertexColors, count);
    for (DWORD i = 0; i < count; ++i) {
        DWORD index = 0;
        D3DVALUE r = 0, g = 0, b = 0, a = 0;
        // Each entry is a vertex index, checked against the positions read, followed by r, g, b
        // and a floats.
        if (!ReadIndex(&index, mesh.positions.size()) || !ReadFloat(&r) || !ReadFloat(&g) || !ReadFloat(&b) ||
            !ReadFloat(&a))
            return false;
        // D3DRMCreateColorRGBA packs the four floats into one D3DCOLOR; entries are applied in
        // file order in Build, so a later one for the same vertex comes after an earlier one.
        mesh.vertexColors.emplace_back(index, D3DRMCreateColorRGBA(r, g, b, a));
    }
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

// Exporters write material counts smaller than the materials that follow or than the indexes
// the faces use. The materials actually given are taken, and a face whose index has none keeps
// the default material (Build); the counts still bound what is read.
bool Parser::ParseMaterialList(MeshData& mesh)
{
    DWORD materialCount = 0, indexCount = 0;
    // Both counts come first; the indexes are read against kAnyIndex here because the materials
    // they point at follow, and Build checks them then.
    if (!ReadCount(&materialCount, 1) || !ReadCount(&indexCount, 1))
        return false;
    ResizeLarge(mesh.faceMaterials, indexCount);
    for (DWORD& m : mesh.faceMaterials)
        if (!ReadIndex(&m, kAnyIndex))
            return false;
    // A second MeshMaterialList in the same mesh replaces the materials of the first.
    mesh.materials.clear();
    return Children(
        [&](std::string_view id, std::string_view name) {
            if (!SameIdentifier(id, "Material"))
                return SkipBody();
            MaterialInfo info;
            if (!ParseMaterial(name, &info))
                return false;
            mesh.materials.push_back(info);
            return true;
        },
        [&](std::string_view ref) {
            auto it = named_.find(std::string(ref));
            if (it == named_.end() || !it->second.material)
                return Fail("reference to an unknown material");
            // The named material is copied by value; its RefPtrs share the Material and Texture
            // objects with every other user of the name.
            mesh.materials.push_back(*it->second.material);
            return true;
        });
}

bool Parser::ParseMaterial(std::string_view name, MaterialInfo* out)
{
    // Read in file order: face colour RGBA, specular power, specular RGB, emissive RGB, eleven
    // floats in all.
    D3DVALUE rgba[4] = {}, power = 0, specular[3] = {}, emissive[3] = {};
    for (D3DVALUE& v : rgba)
        if (!ReadFloat(&v))
            return false;
    if (!ReadFloat(&power))
        return false;
    for (D3DVALUE& v : specular)
        if (!ReadFloat(&v))
            return false;
    for (D3DVALUE& v : emissive)
        if (!ReadFloat(&v))
            return false;
    MaterialInfo info;
    info.color = D3DRMCreateColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    // std::fmax clamps a negative power to 0, and a NaN power also yields 0, since fmax returns
    // the other argument when one is NaN.
    info.material = RefPtr<Material>::Adopt(new Material(std::fmax(power, 0.0f)));
    info.material->SetSpecular(specular[0], specular[1], specular[2]);
    info.material->SetEmissive(emissive[0], emissive[1], emissive[2]);
    if (!name.empty())
        info.material->SetNameText(std::string(name));
    bool ok = Children(
        [&](std::string_view id, std::string_view) {
            if (SameIdentifier(id, "TextureFilename"))
                return ParseTextureFilename(&info.texture);
            return SkipBody();
        },
        [](std::string_view) { return true; });
    if (!ok)
        return false;
    // Stored after the children so the texture comes along; materials inside a MeshMaterialList
    // register their names too, so later meshes can refer to them.
    if (!name.empty())
        named_[std::string(name)].material = StoreMaterial(name, info);
    *out = std::move(info);
    return true;
}

const MaterialInfo* Parser::StoreMaterial(std::string_view, MaterialInfo info)
{
    materialStore_.push_back(std::make_unique<MaterialInfo>(std::move(info)));
    return materialStore_.back().get();
}

// A texture that cannot be had leaves the faces untextured; it does not fail the load.
bool Parser::ParseTextureFilename(RefPtr<Texture>* texture)
{
    std::string file;
    if (!ReadString(&file))
        return false;
    // Windows separators, single or written doubled as in C strings, become '/'.
    std::string path;
    // Example: a, two backslashes, b gives a/b, the second backslash finding a '/' already there;
    // a backslash right after a written '/' is absorbed as well.
    for (char c : file) {
        if (c == '\\') {
            if (path.empty() || path.back() != '/')
                path += '/';
        } else {
            path += c;
        }
    }
    file = std::move(path);
    auto cached = textureCache_.find(file);
    if (cached != textureCache_.end()) {
        *texture = cached->second;
    } else {
        RefPtr<Texture> loaded;
        // A callback, when given, decides alone and is asked even for an empty name; without one,
        // an empty name loads nothing.
        if (textures_.callback) {
            IDirect3DRMTexture* given = nullptr;
            std::vector<char> nameBuffer(file.begin(), file.end());
            nameBuffer.push_back('\0');
            // A failed call or a null texture leaves loaded empty, and the faces using it
            // untextured.
            if (SUCCEEDED(textures_.callback(nameBuffer.data(), textures_.arg, &given)) && given) {
                loaded = As<Texture>(given);
                given->Release();
                if (loaded && loaded->FileName().empty())
                    loaded->SetFileName(file);  // so that a saved mesh names it again
            }
        } else if (!file.empty()) {
            std::vector<std::string> dirs;
            if (!textures_.directory.empty())
                dirs.push_back(textures_.directory);
            LoadTextureFile(file, dirs, &loaded);
        }
        textureCache_[file] = loaded;
        *texture = loaded;
    }
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

RefPtr<MeshBuilder> Parser::Build(MeshData& mesh)
{
    // Faces past the end of the material index list take the last index.
    if (!mesh.faceMaterials.empty()) {
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            // Example: indexes {0, 1} and 4 faces give faces 2 and 3 index 1; an index at or
            // beyond the material count leaves that face in the default colour and material.
            const DWORD m = mesh.faceMaterials[std::min(f, mesh.faceMaterials.size() - 1)];
            if (m < mesh.materials.size()) {
                FaceRecord& record = mesh.faces[f];
                record.color = mesh.materials[m].color;
                record.material = mesh.materials[m].material;
                record.texture = mesh.materials[m].texture;
            }
        }
    }
    // Mending only matters when the file's normals are kept; otherwise every normal is generated
    // below anyway.
    if (mesh.normalsFit && mesh.someNormalsBroken)
        MendBrokenNormals(mesh);
    // Taken before TakeGeometry moves positions out, since the vertex colour check below needs it.
    const std::size_t vertexCount = mesh.positions.size();
    RefPtr<MeshBuilder> mb = RefPtr<MeshBuilder>::Adopt(new MeshBuilder);
    mb->TakeGeometry(std::move(mesh.positions), mesh.normalsFit ? std::move(mesh.normals) : std::vector<D3DVECTOR>{},
                     std::move(mesh.texCoords), std::move(mesh.faces), std::move(mesh.corners));
    // vertexColors was not moved, so it is still whole here; colours naming a vertex past the end
    // are passed over.
    if (!mesh.vertexColors.empty()) {
        for (auto& [v, color] : mesh.vertexColors)
            if (v < vertexCount)
                mb->SetVertexColorValue(v, color);
        mb->SetColorSource(D3DRMCOLOR_FROMVERTEX);
    }
    // Generated after TakeGeometry, on the builder's own lists, whenever the file's normals did
    // not fit the faces.
    if (!mesh.normalsFit)
        mb->GenerateNormals();
    return mb;
}

bool Parser::SkipChildren()
{
    return Children([this](std::string_view, std::string_view) { return SkipBody(); },
                    [](std::string_view) { return true; });
}

// ---- Skins -------------------------------------------------------------------------------

// SkinWeights: bone frame name, count, vertex indexes, weights, offset matrix.
bool Parser::ParseSkinWeights(DWORD vertexCount, Skin& skin)
{
    Bone bone;
    DWORD count = 0;
    if (!ReadString(&bone.frameName) || !ReadCount(&count, 2))
        return false;
    // Vertices and weights share one count, so weights[i] belongs to vertices[i]; vertex indexes
    // must be below the mesh's vertex count.
    ResizeLarge(bone.vertices, count);
    ResizeLarge(bone.weights, count);
    for (DWORD& v : bone.vertices)
        if (!ReadIndex(&v, vertexCount))
            return false;
    for (D3DVALUE& w : bone.weights)
        if (!ReadFloat(&w))
            return false;
    // The offset matrix follows, its values row by row.
    for (auto& row : bone.offset.m)
        for (D3DVALUE& v : row)
            if (!ReadFloat(&v))
                return false;
    skin.bones.push_back(std::move(bone));
    return SkipChildren();
}

// ---- Animation ---------------------------------------------------------------------------

bool Parser::ParseAnimationSet(std::string_view name)
{
    AnimationSet set;
    set.name = name;
    // Any child other than Animation is skipped; the set reaches sets_ only if every child parsed.
    bool ok = Children(
        [&](std::string_view id, std::string_view childName) {
            if (!SameIdentifier(id, "Animation"))
                return SkipBody();
            Animation animation;
            if (!ParseAnimation(childName, &animation))
                return false;
            set.animations.push_back(std::move(animation));
            return true;
        },
        [](std::string_view) { return true; });
    if (!ok)
        return false;
    sets_.push_back(std::move(set));
    return true;
}

// The frame is the one the animation refers to, else the one of the animation's own name.
bool Parser::ParseAnimation(std::string_view name, Animation* out)
{
    out->frameName = name;
    return Children(
        [&](std::string_view id, std::string_view) {
            if (SameIdentifier(id, "AnimationKey"))
                return ParseAnimationKey(*out);
            if (SameIdentifier(id, "AnimationOptions"))
                return ParseAnimationOptions(*out);
            return SkipBody();
        },
        [&](std::string_view ref) {
            // A reference child overrides the animation's own name as the frame to drive; with
            // several, the last wins.
            out->frameName = ref;
            return true;
        });
}

// AnimationKey: kind, key count, then per key its time, value count and values.
bool Parser::ParseAnimationKey(Animation& animation)
{
    DWORD kind = 0, count = 0;
    if (!ReadIndex(&kind, kAnyIndex) || !ReadCount(&count, 3))
        return false;
    // Values per key by kind: 0 takes 4 (rotation), 1 and 2 take 3 (scale, position), 4 takes 16
    // (matrix); any other kind takes any number.
    const DWORD fits = kind == 0 ? 4 : kind == 1 || kind == 2 ? 3 : kind == 4 ? 16 : 0;
    for (DWORD k = 0; k < count; ++k) {
        // Times are read as numbers: exporters write -1 for a key they mean to leave out.
        D3DVALUE at = 0;
        DWORD values = 0;
        if (!ReadFloat(&at) || !ReadCount(&values, 1))
            return false;
        if (fits && values != fits)
            return Fail("animation key values do not fit its kind");
        D3DVALUE v[16];
        // For an unknown kind every value lands in v[0], so v never overflows however many values
        // a key has.
        for (DWORD i = 0; i < values; ++i)
            if (!ReadFloat(&v[fits ? i : 0]))
                return false;
        // 4294967040 is the largest float below 2^32, so the cast to DWORD stays in range; -1,
        // other negatives and NaN fail the test.
        if (!(at >= 0 && at <= 4294967040.0f))
            continue;  // a time no tick has: the key is dropped
        const auto time = static_cast<DWORD>(at);
        switch (kind) {
        case 0:
            animation.rotations.push_back({time, {v[0], v[1], v[2], v[3]}});
            break;
        case 1:
            animation.scales.push_back({time, {v[0], v[1], v[2]}});
            break;
        case 2:
            animation.positions.push_back({time, {v[0], v[1], v[2]}});
            break;
        case 4:
            animation.matrices.push_back({time, {}});
            // The 16 values fill the matrix in file order.
            std::memcpy(animation.matrices.back().value.m, v, sizeof v);
            break;
        default:
            break;  // a kind this reader does not know: read and dropped
        }
    }
    return SkipChildren();
}

// AnimationOptions: open (1) or closed (0); position quality spline (0) or linear (1).
bool Parser::ParseAnimationOptions(Animation& animation)
{
    DWORD open = 0, quality = 0;
    if (!ReadIndex(&open, kAnyIndex) || !ReadIndex(&quality, kAnyIndex))
        return false;
    // Any nonzero open counts as open, and any nonzero quality as linear.
    animation.closed = open == 0;
    animation.splinePositions = quality == 0;
    return SkipChildren();
}

bool Parser::ParseTicksPerSecond()
{
    DWORD rate = 0;
    if (!ReadIndex(&rate, kAnyIndex))
        return false;
    ticksPerSecond_ = rate;  // 0 leaves the default
    return SkipChildren();
}

void Parser::BindAnimation()
{
    // With nothing to bind, result_->animation stays empty.
    if (sets_.empty() && skinned_.empty())
        return;
    auto frameNamed = [this](const std::string& name) -> Frame* {
        auto it = named_.find(name);
        return it == named_.end() ? nullptr : it->second.frame.get();
    };
    auto animation = std::make_shared<SceneAnimation>();
    for (AnimationSet& set : sets_) {
        // Every set gets the one file-wide rate, whether AnimTicksPerSecond came before or after
        // it, since binding waits for the end of the file.
        set.ticksPerSecond = ticksPerSecond_ ? double(ticksPerSecond_) : kDefaultTicksPerSecond;
        for (Animation& a : set.animations) {
            a.SortKeys();
            // An animation whose frame name matches no frame keeps no frame; its keys are still
            // kept and sorted.
            if (Frame* frame = frameNamed(a.frameName)) {
                a.frame.Reset(frame);
                // rest is the frame's local matrix as read, the file's transform for it.
                a.rest = frame->Local();
            }
        }
    }
    animation->sets = std::move(sets_);
    for (const RefPtr<MeshBuilder>& mesh : skinned_) {
        Skin& skin = *mesh->GetSkin();
        for (Bone& bone : skin.bones)
            bone.frame.Reset(frameNamed(bone.frameName));
        skin.Bind(*mesh);
        animation->skinned.emplace_back(mesh.get());
    }
    result_->animation = std::move(animation);
}

// The corners whose normal is not finite take the normal generation would give them.
void Parser::MendBrokenNormals(MeshData& mesh)
{
    // Generation works on a copy of the corners, so the file's normal indexes survive and
    // generatedCorners[i] gives corner i's index into generated.
    std::vector<FaceCorner> generatedCorners = mesh.corners;
    std::vector<D3DVECTOR> generated;
    GenerateCornerNormals(mesh.positions, mesh.faces, generatedCorners, generated);
    for (std::size_t i = 0; i < mesh.corners.size(); ++i) {
        FaceCorner& corner = mesh.corners[i];
        // Each broken corner gets its own appended normal, so corners that shared a broken normal
        // may end with different generated ones.
        if (!IsFinite(mesh.normals[corner.normal])) {
            corner.normal = static_cast<DWORD>(mesh.normals.size());
            mesh.normals.push_back(generated[generatedCorners[i].normal]);
        }
    }
    // The broken ones are no longer used; what the builder keeps stays finite.
    for (D3DVECTOR& n : mesh.normals)
        if (!IsFinite(n))
            n = D3DVECTOR{};
}

// ---- The file ----------------------------------------------------------------------------

bool Parser::Run()
{
    for (;;) {
        Token t = TakeValue();
        switch (t.kind) {
        case TokenKind::End:
            // Only now are all references known, so a top-level mesh is flagged when some frame
            // also drew it by reference.
            for (auto& top : result_->objects)
                top.referenced = top.mesh && referencedMeshes_.count(top.mesh.get()) > 0;
            // BindAnimation runs last, after every frame and mesh has its name.
            BindAnimation();
            return true;
        case TokenKind::Name:
            break;
        case TokenKind::CloseBrace:
            continue;  // exporters leave unmatched closing braces at the end: harmless
        case TokenKind::Error:
            return Fail("unterminated string or GUID");
        default:
            return Fail("object expected");
        }
        if (SameIdentifier(t.text, "template")) {
            Token name = Take();
            if (name.kind != TokenKind::Name || Take().kind != TokenKind::OpenBrace)
                return Fail("malformed template");
            // The GUID after the brace is optional; when present it must be well formed, and the
            // template's body is then skipped unread.
            if (Peek().kind == TokenKind::Guid && !WellFormedGuid(Take().text))
                return Fail("malformed template GUID");
            if (!SkipBody())
                return false;
            continue;
        }
        std::string_view name;
        if (!OpenObject(&name))
            return false;
        TopLevelObject top;
        if (SameIdentifier(t.text, "Frame")) {
            if (!ParseFrame(name, 1, &top.frame))
                return false;
        } else if (SameIdentifier(t.text, "Mesh")) {
            if (!ParseMesh(name, &top.mesh))
                return false;
        } else if (SameIdentifier(t.text, "AnimationSet")) {
            if (!ParseAnimationSet(name))
                return false;
            // Animation sets, tick rates and materials feed later steps and are not kept as
            // top-level objects.
            continue;
        } else if (SameIdentifier(t.text, "AnimTicksPerSecond")) {
            if (!ParseTicksPerSecond())
                return false;
            continue;
        } else if (SameIdentifier(t.text, "Material")) {
            if (!ParseNamedMaterial(name))
                return false;
            continue;
        } else {
            // Unknown top-level objects are skipped whole.
            if (!SkipBody())
                return false;
            continue;
        }
        result_->objects.push_back(std::move(top));
    }
}

}  // namespace

bool ParseScene(std::string_view text, const TextureSource& textures, ParseResult* result)
{
    // Every field is reset first, so a failed parse leaves no result of an earlier one.
    result->objects.clear();
    result->error.clear();
    result->animation.reset();
    result->errorLine = 0;
    result->errorOffset = 0;
    FileData file;
    FileFault fault;
    const bool opened = OpenFileData(text, &file, &fault);
    // The encoding is reported even when the header fails.
    result->encoding = file.encoding;
    if (!opened) {
        result->error = fault.reason;
        result->errorLine = fault.line;
        result->errorOffset = fault.offset;
        return false;
    }
    Parser parser(file.data, file.body, textures, result);
    if (!parser.Run()) {
        // Objects and animation read before the failure are dropped.
        result->objects.clear();
        result->animation.reset();
        return false;
    }
    return true;
}

}  // namespace rm::xfile
