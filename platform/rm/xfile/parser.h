#pragma once
// The X-format grammar, as read here (binary data gives the same tokens: binary_lexer.h):
//
//   file      := "xof " 4 digits encoding 4 digits  { template | object }
//   encoding  := "txt " | "bin " | "tzip" | "bzip"  (the last two inflated first: compressed.h)
//   template  := "template" name "{" [<guid>] ... "}"         (declaration: skipped whole;
//                                                              a malformed GUID is refused)
//   object    := identifier [name] "{" [<guid>] body "}"
//   reference := "{" name [<guid>] "}"  |  "{" <guid> "}"
//
// Separators (";" and ",") between values are optional and may repeat: values are read in
// order and separators skipped, which takes doubled, missing and mixed separators alike.
// Objects acted on: Header (skipped), Frame, FrameTransformMatrix, Mesh, MeshMaterialList,
// Material, TextureFilename, MeshNormals, MeshTextureCoords, MeshVertexColors,
// MeshFaceWraps (read, no effect), XSkinMeshHeader and SkinWeights (a mesh's skin),
// AnimTicksPerSecond, AnimationSet, Animation, AnimationKey, AnimationOptions (the animation).
// Every other object (custom records, unknown templates) is skipped whole, nested braces
// included. Identifiers compare without
// regard to case. A reference names an object defined earlier in the text (Frame, Mesh or
// Material); a name defined twice refers to the later definition.
//
// An unmatched closing brace at the top level is passed over (some exporters leave them).
//
// Limits that keep hostile text harmless: frames nest at most kMaxFrameDepth deep; every
// count is checked against the bytes left before anything is allocated for it; indexes are
// checked against their lists; non-finite numbers are refused, but for normals (the vertices
// that use one get generated normals) and texture coordinates (they become 0). A face's
// material index is the exception: one without a material in the list gives the face the
// default material. A Material may be defined anywhere (at the top, in a frame, a mesh or a
// material list) before a material list refers to it by name.

#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/xfile_encoding.h"
#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/objects/scene_animation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm::xfile {

constexpr int kMaxFrameDepth = 256;

// Where textures named by TextureFilename come from: the callback when there is one, else
// the file, looked for beside the text (directory) and along the search path.
struct TextureSource {
    D3DRMLOADTEXTURECALLBACK callback = nullptr;
    void* arg = nullptr;
    std::string directory;
};

struct TopLevelObject {
    RefPtr<Frame> frame;        // one of frame and mesh is set
    RefPtr<MeshBuilder> mesh;
    bool referenced = false;    // a mesh some frame refers to by name
};

struct ParseResult {
    std::vector<TopLevelObject> objects;  // top-level frames and meshes in text order
    XFileEncoding encoding = XFileEncoding::Unknown;  // what the header said
    std::string error;                    // why the text was refused ("" when it was not)
    std::uint32_t errorLine = 0;          // text: the line of the fault
    std::size_t errorOffset = 0;          // binary data: the byte offset of the fault in the (inflated) file
    std::shared_ptr<SceneAnimation> animation;  // null when the text has no animation or skin
};

// Parses the whole file, in any encoding; false (with result->error set) for one that is not
// well formed.
bool ParseScene(std::string_view text, const TextureSource& textures, ParseResult* result);

}  // namespace rm::xfile
