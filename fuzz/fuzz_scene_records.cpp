// Feeds arbitrary bytes to the scene reader's record passes (YF_Light, YF_Wrap), over a small
// world whose frame and builder names the records can find. Whatever the text, the passes end
// without reading outside it and with one of their two results.

#include "scene/scene_records.h"

#include "platform/rm/interface/rm.h"
#include "platform/ui/message_box.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMessageBoxScript boxes;  // a failed wrap is reported: answered No, never shown
    IDirect3DRM* rm = nullptr;
    if (FAILED(Direct3DRMCreate(&rm)))
        return 0;
    IDirect3DRMFrame* scene = nullptr;
    IDirect3DRMFrame* camera = nullptr;
    IDirect3DRMMeshBuilder* builder = nullptr;
    rm->CreateFrame(nullptr, &scene);
    rm->CreateFrame(scene, &camera);
    rm->CreateMeshBuilder(&builder);
    camera->SetName("Cam");
    builder->SetName("C1");
    scene->AddVisual(builder);

    const HRESULT result = ReadAdditionalData({reinterpret_cast<const char*>(data), size});
    if (result != S_OK && result != D3DRMERR_BADFILE)
        abort();

    builder->Release();
    camera->Release();
    scene->Release();
    rm->Release();
    return 0;
}
