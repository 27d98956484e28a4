#pragma once
// The scene text of a frame hierarchy, built in memory: the header line, the template
// declarations, the named meshes, the frames with their transforms and mesh references, and
// the YF_Light and YF_Wrap records that the scene reader carries out.

#include "scene/rm_ref.h"

#include "platform/rm/interface/rm.h"

#include <functional>
#include <map>
#include <set>
#include <string>

// The object's name as the scene text writes it (rm::xfile::WrittenName); "" for none.
std::string SceneName(IDirect3DRMObject* object);

class TWrap;

class TSceneTextWriter {
public:
    // saveFlags: the D3DRMXOFSAVE_* flags of the meshes; D3DRMXOFSAVE_TEMPLATES also asks for
    // the template declarations.
    explicit TSceneTextWriter(D3DRMSAVEOPTIONS saveFlags) : FSaveFlags(saveFlags) {}

    // "xof 0302txt 0064", the standard templates (and with customTemplates the comment line
    // "#Templates for Y-Forge" and the YF_Light and YF_Wrap templates) when the flags ask for
    // them, then "Header {1; 0; 1;}".
    void WriteHeader(bool customTemplates);
    // Every named mesh builder with faces below frame (its own visuals included), written once.
    void WriteMeshes(IDirect3DRMFrame* frame);
    // The frame and its subtree, each frame with its transform and its builders: a mesh written
    // by WriteMeshes as a reference "{name}", any other in place.
    void WriteFrame(IDirect3DRMFrame* frame);
    // What WriteFrame writes inside the frame, as top-level objects: its builders (those not
    // written by WriteMeshes in place) and its child frames. A text loaded into an empty frame
    // is written back so without a frame around it.
    void WriteContents(IDirect3DRMFrame* frame);
    // "#Additional data for Y-Forge:", the lights of the named frames below frame as YF_Light
    // records, then the wrapped named builders as YF_Wrap records.
    void WriteAdditionalData(IDirect3DRMFrame* frame);

    // S_OK, or the failure of the first step that failed (the text is then incomplete).
    HRESULT Status() const { return FStatus; }
    const std::string& Text() const { return FText; }

private:
    void Line(const std::string& text) { FText.append(text).append("\n"); }
    bool Fail(HRESULT result);
    // Calls visit for each mesh builder among frame's visuals, or for each child frame, in
    // their order; false (and the status set) when they cannot be listed.
    bool ForEachBuilder(IDirect3DRMFrame* frame, const std::function<void(IDirect3DRMMeshBuilder*)>& visit);
    bool ForEachChild(IDirect3DRMFrame* frame, const std::function<void(IDirect3DRMFrame*)>& visit);
    // Calls visit for each mesh builder of frame and of every frame below it, frame by frame
    // (a frame's own builders before its children's); stops at the first failure.
    void ForEachBuilderInTree(IDirect3DRMFrame* frame,
                              const std::function<void(IDirect3DRMMeshBuilder*)>& visit);
    // Calls visit for each element of the array that the call with result listed gave; false
    // (and the status set) when the list or an element cannot be had.
    template <class Item, class Array>
    bool ForEachElement(HRESULT listed, const TRmRef<Array>& array, const std::function<void(Item*)>& visit);
    // Whether frames can refer to the mesh of that written name (one builder bears it).
    bool Referable(const std::string& name) const;
    void WriteMesh(IDirect3DRMMeshBuilder* builder, bool inFrame);
    void WriteMeshBody(IDirect3DRMMeshBuilder* builder);
    void WriteTransform(IDirect3DRMFrame* frame);
    void WriteLights(IDirect3DRMFrame* frame);
    void WriteLight(IDirect3DRMLight* light, const std::string& frameName);
    void WriteWraps(IDirect3DRMFrame* frame);
    void WriteWrap(const std::string& builderName, const TWrap& wrap);

    D3DRMSAVEOPTIONS FSaveFlags;
    HRESULT FStatus = S_OK;
    std::string FText;
    // Written names of the builders with faces in the tree, and the builders bearing each: a
    // name borne by two builders cannot be referred to, so those are written in place.
    std::map<std::string, std::set<IDirect3DRMMeshBuilder*>> FBuildersByName;
    std::set<std::string> FWrittenMeshes;  // names of the meshes written at the top level
};

template <class Item, class Array>
bool TSceneTextWriter::ForEachElement(HRESULT listed, const TRmRef<Array>& array,
                                      const std::function<void(Item*)>& visit)
{
    if (!Fail(listed))
        return false;
    for (DWORD i = 0; array && i < array->GetSize(); ++i) {
        TRmRef<Item> item;
        if (!Fail(array->GetElement(i, item.Put())))
            return false;
        visit(item.Get());
    }
    return true;
}
