// The custom records of the scene text, in the layout the scene reader reads:
//
//   YF_Light <light name> {
//    "<frame>";
//    "<enable frame>";
//    <type>;
//    <constant>; <linear>; <quadratic>;;
//    <red>; <green>; <blue>;;
//    <penumbra>;
//    <range>;
//   }
//   YF_Wrap <builder name> {
//    "<reference frame>";
//    <type>;
//    <ox>; <oy>; <oz>;;
//    <dx>; <dy>; <dz>;;
//    <ux>; <uy>; <uz>;;
//    <ou>; <ov>;
//    <su>; <sv>;
//   }
#include "scene/scene_numbers.h"
#include "scene/scene_text_writer.h"

#include "rmkit/wraps.h"
#include "platform/sys/joined_text.h"

namespace {

std::string Quoted(const std::string& name) { return " \"" + name + "\";"; }

// " a; b; c;;": a vector or colour, closed by its empty field.
std::string Triple(float a, float b, float c)
{
    return JoinedText({" ", SceneRecordNumber(a), "; ", SceneRecordNumber(b), "; ", SceneRecordNumber(c), ";;"});
}

std::string Pair(float a, float b) { return JoinedText({" ", SceneRecordNumber(a), "; ", SceneRecordNumber(b), ";"}); }

std::string Single(float value) { return JoinedText({" ", SceneRecordNumber(value), ";"}); }

}  // namespace

void TSceneTextWriter::WriteAdditionalData(IDirect3DRMFrame* frame)
{
    Line("#Additional data for Y-Forge:");
    WriteLights(frame);
    WriteWraps(frame);
}

void TSceneTextWriter::WriteLights(IDirect3DRMFrame* frame)
{
    if (FAILED(FStatus))
        return;
    // The reader finds a light's frame by name: lights of an unnamed frame cannot be placed.
    const std::string frameName = SceneName(frame);
    TRmRef<IDirect3DRMLightArray> lights;
    if (!frameName.empty() &&
        !ForEachElement<IDirect3DRMLight>(frame->GetLights(lights.Put()), lights,
                                          [&](IDirect3DRMLight* light) { WriteLight(light, frameName); }))
        return;
    ForEachChild(frame, [this](IDirect3DRMFrame* child) { WriteLights(child); });
}

void TSceneTextWriter::WriteLight(IDirect3DRMLight* light, const std::string& frameName)
{
    TRmRef<IDirect3DRMFrame> enableFrame;
    light->GetEnableFrame(enableFrame.Put());
    const D3DCOLOR color = light->GetColor();
    Line("YF_Light " + SceneName(light) + " {");
    Line(Quoted(frameName));
    Line(Quoted(SceneName(enableFrame.Get())));
    Line(JoinedText({" ", std::to_string(static_cast<int>(light->GetType())), ";"}));
    Line(Triple(light->GetConstantAttenuation(), light->GetLinearAttenuation(), light->GetQuadraticAttenuation()));
    Line(Triple(D3DRMColorGetRed(color), D3DRMColorGetGreen(color), D3DRMColorGetBlue(color)));
    Line(Single(light->GetPenumbra()));
    Line(Single(light->GetRange()));
    Line("}");
}

void TSceneTextWriter::WriteWraps(IDirect3DRMFrame* frame)
{
    ForEachBuilderInTree(frame, [this](IDirect3DRMMeshBuilder* builder) {
        // Application data on a builder is always a TAppData (the wrap records attach it).
        const auto* appData = reinterpret_cast<const TAppData*>(builder->GetAppData());
        const std::string name = SceneName(builder);
        if (!name.empty() && appData && appData->Wrap)
            WriteWrap(name, *appData->Wrap);
    });
}

void TSceneTextWriter::WriteWrap(const std::string& builderName, const TWrap& wrap)
{
    Line("YF_Wrap " + builderName + " {");
    Line(Quoted(SceneName(wrap.IFrameRef)));
    Line(JoinedText({" ", std::to_string(wrap.type), ";"}));
    Line(Triple(wrap.ox, wrap.oy, wrap.oz));
    Line(Triple(wrap.dx, wrap.dy, wrap.dz));
    Line(Triple(wrap.ux, wrap.uy, wrap.uz));
    Line(Pair(wrap.ou, wrap.ov));
    Line(Pair(wrap.su, wrap.sv));
    Line("}");
}
