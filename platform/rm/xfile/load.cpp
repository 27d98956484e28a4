// Loading X-format text from a file, a resource or memory into frames and mesh builders.

#include "platform/rm/objects/scene_loader.h"

#include "platform/rm/base/large_list.h"
#include "platform/rm/base/no_throw.h"
#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/objects/skin.h"
#include "platform/rm/xfile/file_encoding.h"
#include "platform/rm/xfile/load_report_state.h"
#include "platform/rm/xfile/parser.h"
#include "platform/sys/resources.h"

#include <fstream>
#include <string>

namespace rm {

namespace {

// Files larger than this are refused without reading them.
constexpr std::streamoff kMaxTextBytes = xfile::kMaxFileBytes;

struct SourceText {
    std::string owned;      // the file's bytes, when read from a file
    std::string_view text;
    std::string directory;  // where the file lies, for textures named relative to it
};

HRESULT ReadSource(const LoadRequest& request, SourceText* out)
{
    if (!request.source)
        return D3DRMERR_BADVALUE;
    switch (request.options & D3DRMLOAD_SOURCEMASK) {
    case D3DRMLOAD_FROMFILE: {
        const std::string path = static_cast<const char*>(request.source);
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return D3DRMERR_FILENOTFOUND;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size < 0 || size > kMaxTextBytes)
            return D3DRMERR_BADFILE;
        in.seekg(0);
        ResizeLarge(out->owned, static_cast<std::size_t>(size));
        in.read(out->owned.data(), size);
        if (in.gcount() != size)
            return D3DRMERR_BADFILE;
        out->text = out->owned;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            out->directory = path.substr(0, slash);
        return S_OK;
    }
    case D3DRMLOAD_FROMRESOURCE: {
        const auto* res = static_cast<const D3DRMLOADRESOURCE*>(request.source);
        if (!res->lpName)
            return D3DRMERR_BADVALUE;
        auto found = FindResource(res->lpName, res->lpType ? res->lpType : "X");
        if (!found || (!found->Data && found->Size))
            return D3DRMERR_FILENOTFOUND;
        out->text = std::string_view(static_cast<const char*>(found->Data), found->Size);
        return S_OK;
    }
    case D3DRMLOAD_FROMMEMORY: {
        const auto* mem = static_cast<const D3DRMLOADMEMORY*>(request.source);
        if (!mem->lpMemory && mem->dSize)
            return D3DRMERR_BADVALUE;
        out->text = std::string_view(static_cast<const char*>(mem->lpMemory), mem->dSize);
        return S_OK;
    }
    default:
        return D3DRMERR_BADVALUE;  // streams are not supported
    }
}

HRESULT Parse(const LoadRequest& request, xfile::ParseResult* result)
{
    xfile::SetLastDiagnostic({});
    SourceText source;
    HRESULT hr = ReadSource(request, &source);
    if (FAILED(hr))
        return hr;
    xfile::TextureSource textures;
    textures.callback = request.textureCallback;
    textures.arg = request.textureArg;
    textures.directory = source.directory;
    const bool parsed = xfile::ParseScene(source.text, textures, result);
    LoadDiagnostic diagnostic;
    diagnostic.encoding = result->encoding;
    if (!parsed) {
        diagnostic.line = result->errorLine;
        diagnostic.reason = result->error;
        diagnostic.offset = result->errorOffset;
    }
    xfile::SetLastDiagnostic(diagnostic);
    return parsed ? S_OK : D3DRMERR_BADFILE;
}

bool KindWanted(const LoadRequest& request, const IID& kind)
{
    if (!request.kinds || request.kindCount == 0)
        return true;
    for (DWORD i = 0; i < request.kindCount; ++i)
        if (request.kinds[i] && *request.kinds[i] == kind)
            return true;
    return false;
}

HRESULT LoadSceneOrThrow(const LoadRequest& request, const LoadTarget& target)
{
    xfile::ParseResult parsed;
    HRESULT hr = Parse(request, &parsed);
    if (FAILED(hr))
        return hr;

    const D3DRMLOADOPTIONS selection = request.options & (D3DRMLOAD_BYNAME | D3DRMLOAD_BYPOSITION);
    if ((selection == D3DRMLOAD_BYNAME || selection == D3DRMLOAD_BYPOSITION) && !request.objectId)
        return D3DRMERR_BADVALUE;
    if (target.parent && parsed.animation) {
        // Skinned meshes read outside any frame are shown by the frame they are loaded into.
        for (const WeakRef<MeshBuilder>& mesh : parsed.animation->skinned)
            if (Skin* skin = mesh.Get()->GetSkin(); skin && !skin->meshFrame.Get())
                skin->meshFrame.Reset(target.parent);
        target.parent->KeepAnimation(std::move(parsed.animation));
    }
    if (target.parent)
        target.parent->MakeRoomFor(parsed.objects.size(), parsed.objects.size());  // the last allocation
    DWORD position = 0;
    bool any = false;
    for (auto& top : parsed.objects) {
        ObjectBase* object = top.frame ? static_cast<ObjectBase*>(top.frame.get()) : top.mesh.get();
        const IID& kind = top.frame ? IID_IDirect3DRMFrame : IID_IDirect3DRMMeshBuilder;
        const DWORD index = position++;
        if (selection == D3DRMLOAD_BYNAME && object->Name() != static_cast<const char*>(request.objectId))
            continue;
        if (selection == D3DRMLOAD_BYPOSITION && index != *static_cast<const DWORD*>(request.objectId))
            continue;
        if (!KindWanted(request, kind))
            continue;
        any = true;
        if (target.parent) {
            // When the whole text is loaded, meshes that its frames show by reference are
            // not shown a second time at the top; a mesh asked for by itself always is.
            if (top.frame)
                top.frame->AttachTo(target.parent);
            else if (!top.referenced || selection || request.kindCount || (request.options & D3DRMLOAD_FIRST))
                target.parent->AppendVisual(top.mesh.get());
        }
        if (target.callback)
            target.callback(object->AsObject(), kind, target.callbackArg);
        if (request.options & D3DRMLOAD_FIRST)
            break;
    }
    if (!any && (selection || (request.options & D3DRMLOAD_FIRST) || request.kindCount))
        return D3DRMERR_NOTFOUND;
    return S_OK;
}

// The first mesh of a frame's tree, depth first.
MeshBuilder* FirstMesh(Frame& frame)
{
    for (const auto& visual : frame.Visuals())
        if (auto* mb = As<MeshBuilder>(visual.get()))
            return mb;
    for (const auto& child : frame.Children())
        if (MeshBuilder* mb = FirstMesh(*child))
            return mb;
    return nullptr;
}

HRESULT LoadMeshOrThrow(const LoadRequest& request, MeshBuilder& builder)
{
    xfile::ParseResult parsed;
    HRESULT hr = Parse(request, &parsed);
    if (FAILED(hr))
        return hr;
    for (auto& top : parsed.objects) {
        MeshBuilder* mesh = top.mesh ? top.mesh.get() : FirstMesh(*top.frame);
        if (!mesh)
            continue;
        std::string name = builder.Name().empty() ? mesh->Name() : builder.Name();
        // Nothing below allocates: the builder changes whole or not at all.
        RefPtr<MeshBuilder> keep(&builder);
        builder.TakeContentOf(*mesh);
        builder.SetColorSource(mesh->ColorSource());
        builder.SetNameText(std::move(name));
        return S_OK;
    }
    return D3DRMERR_NOTFOUND;
}

}  // namespace

// The text is parsed whole before anything is added to the target, so a load that runs out of
// memory while reading leaves the target as it was.
HRESULT LoadScene(const LoadRequest& request, const LoadTarget& target)
{
    return NoThrow(D3DRMERR_BADFILE, [&] { return LoadSceneOrThrow(request, target); });
}

HRESULT LoadMesh(const LoadRequest& request, MeshBuilder& builder)
{
    return NoThrow(D3DRMERR_BADFILE, [&] { return LoadMeshOrThrow(request, builder); });
}

}  // namespace rm
