/*
 * Saves a frame hierarchy by building the whole scene text in a TSceneTextWriter and only then
 * touching the file. Save runs the writer's steps in a fixed order: header, meshes, then the frame
 * or only its contents, then the custom records. It checks the writer's status once at the end,
 * and a failure there returns before any file is written. Each public entry point checks its
 * arguments and picks which of Save's options it uses, and every exit goes through Finish so
 * LastLoadResult equals the returned result.
 */
#include "scene/scene_writer.h"

#include "scene/scene_reader.h"
#include "scene/scene_text_writer.h"

#include "platform/rm/interface/xfile_encoding.h"
#include "platform/sys/file_replace.h"

namespace {

HRESULT Finish(HRESULT result)
{
    LastLoadResult = result;
    return result;
}

// Meshes come before the frames because frames refer to top-level meshes by name; withRecords
// drives both the custom templates and the records.
HRESULT Save(IDirect3DRMFrame* frame, const char* fileName, D3DRMSAVEOPTIONS saveFlags, bool withRecords,
             bool frameItself = true, rm::XFileEncoding encoding = rm::XFileEncoding::Text,
             std::string_view trailingObjects = {})
{
    TSceneTextWriter writer(saveFlags);
    writer.WriteHeader(withRecords);
    writer.WriteMeshes(frame);
    if (frameItself)
        writer.WriteFrame(frame);
    else
        writer.WriteContents(frame);
    if (withRecords)
        writer.WriteAdditionalData(frame);
    if (FAILED(writer.Status()))
        return Finish(writer.Status());
    std::string withTrailing;
    if (!trailingObjects.empty()) {
        withTrailing.reserve(writer.Text().size() + trailingObjects.size());
        withTrailing.append(writer.Text()).append(trailingObjects);
    }
    // No copy is made unless there are trailing objects; otherwise text refers to the writer's own
    // string.
    const std::string& text = trailingObjects.empty() ? writer.Text() : withTrailing;
    if (encoding == rm::XFileEncoding::Text)
        return Finish(ReplaceFileAtomically(fileName, text) ? S_OK : D3DRMERR_FILENOTFOUND);
    std::string encoded;
    if (!rm::EncodeXFileText(text, encoding, &encoded))
        return Finish(E_OUTOFMEMORY);
    return Finish(ReplaceFileAtomically(fileName, encoded) ? S_OK : D3DRMERR_FILENOTFOUND);
}

}  // namespace

HRESULT SaveSceneFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMXOFFORMAT /*format*/,
                      D3DRMSAVEOPTIONS saveFlags)
{
    if (!frame || !fileName || !*fileName)
        return Finish(D3DRMERR_BADVALUE);
    return Save(frame, fileName, saveFlags, true);
}

HRESULT SaveStandardSceneFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMXOFFORMAT format,
                              D3DRMSAVEOPTIONS saveFlags)
{
    if (!frame || !fileName || !*fileName)
        return Finish(D3DRMERR_BADVALUE);
    if (format != D3DRMXOF_TEXT)
        return Finish(D3DRMERR_NOTDONEYET);
    return Save(frame, fileName, saveFlags, false);
}

HRESULT SaveSceneContentsFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMSAVEOPTIONS saveFlags,
                              rm::XFileEncoding encoding, std::string_view trailingObjects)
{
    if (!frame || !fileName || !*fileName || encoding == rm::XFileEncoding::Unknown)
        return Finish(D3DRMERR_BADVALUE);
    return Save(frame, fileName, saveFlags, true, false, encoding, trailingObjects);
}
