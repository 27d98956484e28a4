// The scene text's frame: header line, template declarations, the walk over frames and
// visuals that the passes share.
#include "scene/scene_text_writer.h"

#include "rmkit/object_names.h"

#include "platform/rm/xfile/names.h"
#include "platform/rm/xfile/templates.h"

namespace {

// Member lines of the custom templates, the type padded to nine characters.
constexpr std::string_view kLightMembers[] = {
    "STRING   FrameName;", "STRING   EnableFrameName;", "BYTE     LightType;", "Vector   Attenuation;",
    "ColorRGB Color;",     "DOUBLE   Penumbra;",        "DOUBLE   Range;"};
constexpr std::string_view kWrapMembers[] = {
    "STRING   BuilderName;", "STRING   RefFrameName;", "BYTE     WrapType;", "Vector   Origin;",
    "Vector   Direction;",   "Vector   Up;",           "FLOAT    OriginU;",  "FLOAT    OriginV;",
    "FLOAT    ScaleU;",      "FLOAT    ScaleV;"};

// The name is the word that opens each record, so it has to stay equal to the "YF_Light " and
// "YF_Wrap " that WriteLight and WriteWrap write; the identifier string goes out as written.
constexpr rm::xfile::TemplateDeclaration kLightTemplate = {"YF_Light", "F3BBF980-7B14-11d1-BFE2-444553540000",
                                                           kLightMembers};
constexpr rm::xfile::TemplateDeclaration kWrapTemplate = {"YF_Wrap", "2557EAA0-35E4-11D2-AB8B-444553540000",
                                                          kWrapMembers};

}  // namespace

// Every name the writer emits goes through this one conversion, so the frame name in a YF_Light
// field is spelled the same as that frame's own name in the text.
std::string SceneName(IDirect3DRMObject* object) { return rm::xfile::WrittenName(WholeObjectName(object)); }

void TSceneTextWriter::WriteHeader(bool customTemplates)
{
    Line("xof 0302txt 0064");
    // Templates depend on the flag alone: customTemplates without D3DRMXOFSAVE_TEMPLATES adds no
    // declarations, and the custom ones always follow the standard ones.
    if (FSaveFlags & D3DRMXOFSAVE_TEMPLATES) {
        for (const rm::xfile::TemplateDeclaration& declaration : rm::xfile::StandardTemplates())
            rm::xfile::AppendTemplate(&FText, declaration);
        if (customTemplates) {
            Line("#Templates for Y-Forge");
            rm::xfile::AppendTemplate(&FText, kLightTemplate);
            rm::xfile::AppendTemplate(&FText, kWrapTemplate);
        }
    }
    Line("Header {1; 0; 1;}");
}

// Keeps the first failure only, so Status reports the step that failed first; returns whether
// result succeeded, which lets callers write if (!Fail(hr)) return false.
bool TSceneTextWriter::Fail(HRESULT result)
{
    if (FAILED(result) && SUCCEEDED(FStatus))
        FStatus = result;
    return SUCCEEDED(result);
}

bool TSceneTextWriter::ForEachBuilder(IDirect3DRMFrame* frame,
                                      const std::function<void(IDirect3DRMMeshBuilder*)>& visit)
{
    TRmRef<IDirect3DRMVisualArray> visuals;
    return ForEachElement<IDirect3DRMVisual>(frame->GetVisuals(visuals.Put()), visuals,
                                             [&visit](IDirect3DRMVisual* visual) {
                                                 TRmRef<IDirect3DRMMeshBuilder> builder;  // other visuals are passed over
                                                 visual->QueryInterface(IID_IDirect3DRMMeshBuilder,
                                                                        reinterpret_cast<void**>(builder.Put()));
                                                 if (builder)
                                                     visit(builder.Get());
                                             });
}

void TSceneTextWriter::ForEachBuilderInTree(IDirect3DRMFrame* frame,
                                            const std::function<void(IDirect3DRMMeshBuilder*)>& visit)
{
    // Checked on entry to each recursive call, so a failure in one subtree stops every later
    // subtree too.
    if (FAILED(FStatus))
        return;
    // The && skips the children when this frame's visuals cannot be listed.
    ForEachBuilder(frame, visit) &&
        ForEachChild(frame, [this, &visit](IDirect3DRMFrame* child) { ForEachBuilderInTree(child, visit); });
}

bool TSceneTextWriter::ForEachChild(IDirect3DRMFrame* frame, const std::function<void(IDirect3DRMFrame*)>& visit)
{
    TRmRef<IDirect3DRMFrameArray> children;
    // GetChildren's result goes to ForEachElement, which records a listing failure before any
    // child is visited.
    return ForEachElement<IDirect3DRMFrame>(frame->GetChildren(children.Put()), children, visit);
}
