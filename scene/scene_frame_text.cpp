// The mesh and frame passes of the scene text.
//
// Mesh bodies come from the builders themselves (IDirect3DRMMeshBuilder::SaveToMemory), so a
// save needs no temporary file.
#include "scene/scene_numbers.h"
#include "scene/scene_text_writer.h"

#include <vector>

void TSceneTextWriter::WriteMeshes(IDirect3DRMFrame* frame)
{
    ForEachBuilderInTree(frame, [this](IDirect3DRMMeshBuilder* builder) {
        const std::string name = SceneName(builder);
        if (!name.empty() && builder->GetFaceCount() > 0)
            FBuildersByName[name].insert(builder);
    });
    ForEachBuilderInTree(frame, [this](IDirect3DRMMeshBuilder* builder) { WriteMesh(builder, false); });
}

void TSceneTextWriter::WriteMesh(IDirect3DRMMeshBuilder* builder, bool inFrame)
{
    if (FAILED(FStatus) || builder->GetFaceCount() <= 0)
        return;
    const std::string name = SceneName(builder);
    if (!Referable(name)) {
        if (inFrame)
            WriteMeshBody(builder);
    } else if (FWrittenMeshes.insert(name).second) {
        WriteMeshBody(builder);
    } else if (inFrame) {
        Line("{" + name + "}");
    }
}

// A name borne by several builders would make a reference ambiguous: those are written in
// place in every frame that holds them, like unnamed ones.
bool TSceneTextWriter::Referable(const std::string& name) const
{
    const auto bearers = FBuildersByName.find(name);
    return !name.empty() && (bearers == FBuildersByName.end() || bearers->second.size() == 1);
}

void TSceneTextWriter::WriteMeshBody(IDirect3DRMMeshBuilder* builder)
{
    const D3DRMSAVEOPTIONS flags = FSaveFlags & ~D3DRMXOFSAVE_TEMPLATES;
    DWORD size = 0;
    if (!Fail(builder->SaveToMemory(D3DRMXOF_TEXT, flags, &size, nullptr)))
        return;
    std::vector<char> text(size);
    if (!Fail(builder->SaveToMemory(D3DRMXOF_TEXT, flags, &size, text.data())))
        return;
    // The builder's text is a whole file: its first line is the "xof" header, then "Mesh".
    const std::string_view mesh(text.data(), size - 1);
    const std::size_t bodyStart = mesh.find('\n');
    if (bodyStart == std::string_view::npos || mesh.substr(bodyStart + 1, 4) != "Mesh") {
        Fail(D3DRMERR_BADFILE);
        return;
    }
    FText.append(mesh.substr(bodyStart + 1));
}

void TSceneTextWriter::WriteFrame(IDirect3DRMFrame* frame)
{
    if (FAILED(FStatus))
        return;
    Line("Frame " + SceneName(frame) + " {");
    WriteTransform(frame);
    ForEachBuilder(frame, [this](IDirect3DRMMeshBuilder* builder) { WriteMesh(builder, true); }) &&
        ForEachChild(frame, [this](IDirect3DRMFrame* child) { WriteFrame(child); });
    if (SUCCEEDED(FStatus))
        Line("}");
}

void TSceneTextWriter::WriteContents(IDirect3DRMFrame* frame)
{
    if (FAILED(FStatus))
        return;
    // A referable builder of the frame's own is at the top already (WriteMeshes), and no frame
    // refers to it, so a reader shows it at the top again.
    ForEachBuilder(frame, [this](IDirect3DRMMeshBuilder* builder) {
        if (SUCCEEDED(FStatus) && builder->GetFaceCount() > 0 && !Referable(SceneName(builder)))
            WriteMeshBody(builder);
    }) && ForEachChild(frame, [this](IDirect3DRMFrame* child) { WriteFrame(child); });
}

void TSceneTextWriter::WriteTransform(IDirect3DRMFrame* frame)
{
    D3DRMMATRIX4D matrix;
    Line("FrameTransformMatrix {");
    if (!Fail(frame->GetTransform(matrix)))
        return;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int column = 0; column < 4; ++column)
            line += SceneNumber(matrix[row][column]) + (row == 3 && column == 3 ? ";;" : ",");
        Line(line);
    }
    Line("}");
}
