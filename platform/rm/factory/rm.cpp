// The retained-mode object: a factory over the shared registry.

#include "platform/rm/interface/rm.h"

#include "platform/rm/base/com_object.h"
#include "platform/rm/base/no_throw.h"
#include "platform/rm/devices/render_hooks.h"
#include "platform/rm/images/memory_image.h"
#include "platform/rm/images/texture_file.h"
#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/light_impl.h"
#include "platform/rm/objects/material_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/objects/scene_loader.h"
#include "platform/rm/objects/texture_impl.h"
#include "platform/rm/objects/wrap_impl.h"

#include <cmath>

namespace rm {

namespace {

// True when no value is NaN or infinite, and true for an empty list. It lets a create method check
// all its float arguments in one test.
bool Finite(std::initializer_list<D3DVALUE> values)
{
    for (D3DVALUE v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Hands the caller the one reference of the object make() creates; E_OUTOFMEMORY, and no
// object, when there is no memory for it.
template <class Make, class I>
HRESULT HandOutNew(Make make, I** out)
{
    return NoThrow(E_OUTOFMEMORY, [&] {
        *out = make();
        return S_OK;
    });
}

// The factory behind Direct3DRMCreate. Its create methods check the out pointer first and return
// D3DRMERR_BADVALUE when it is null. New objects come from HandOutNew, while device, viewport,
// loading and rendering work goes to render:: and the scene and texture helpers.
class RetainedMode final : public ComObject<IDirect3DRM> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // Only IUnknown and IDirect3DRM are answered; any other iid leaves *object null.
        if (iid == IID_IUnknown || iid == IID_IDirect3DRM)
            return HandOutAs<IDirect3DRM>(object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT CreateFrame(IDirect3DRMFrame* parent, IDirect3DRMFrame** frame) override
    {
        if (!frame)
            return D3DRMERR_BADVALUE;
        *frame = nullptr;
        // A non-null parent that As cannot turn into a Frame is refused as BADOBJECT. A null
        // parent is passed on to AttachTo as null.
        Frame* p = As<Frame>(parent);
        if (parent && !p)
            return D3DRMERR_BADOBJECT;
        return HandOutNew(
            [&] {
                // The frame is held by RefPtr until detach, so if AttachTo throws, the frame is
                // released before the exception reaches NoThrow.
                RefPtr<Frame> f = RefPtr<Frame>::Adopt(new Frame);
                f->AttachTo(p);
                return f.detach();
            },
            frame);
    }

    HRESULT CreateMeshBuilder(IDirect3DRMMeshBuilder** builder) override
    {
        if (!builder)
            return D3DRMERR_BADVALUE;
        return HandOutNew([&] { return new MeshBuilder; }, builder);
    }

    HRESULT CreateFace(IDirect3DRMFace** face) override
    {
        if (!face)
            return D3DRMERR_BADVALUE;
        return HandOutNew([&] { return new Face; }, face);
    }

    HRESULT CreateLight(D3DRMLIGHTTYPE type, D3DCOLOR color, IDirect3DRMLight** light) override
    {
        // Splits the packed colour into three channels with the D3DRMColorGet helpers and then
        // uses the same validation as CreateLightRGB.
        return CreateLightRGB(type, D3DRMColorGetRed(color), D3DRMColorGetGreen(color), D3DRMColorGetBlue(color),
                              light);
    }

    HRESULT CreateLightRGB(D3DRMLIGHTTYPE type, D3DVALUE red, D3DVALUE green, D3DVALUE blue,
                           IDirect3DRMLight** light) override
    {
        if (!light)
            return D3DRMERR_BADVALUE;
        *light = nullptr;
        // The type must lie in the enum's span from ambient to parallel point, and each channel
        // must be finite. Channels outside 0..1 are not refused here.
        if (type < D3DRMLIGHT_AMBIENT || type > D3DRMLIGHT_PARALLELPOINT || !Finite({red, green, blue}))
            return D3DRMERR_BADVALUE;
        LightParams params;
        params.type = type;
        params.red = red;
        params.green = green;
        params.blue = blue;
        return HandOutNew([&] { return new Light(params); }, light);
    }

    HRESULT CreateMaterial(D3DVALUE power, IDirect3DRMMaterial** material) override
    {
        if (!material)
            return D3DRMERR_BADVALUE;
        *material = nullptr;
        // Zero power is allowed; NaN, infinities and negative powers are refused.
        if (!std::isfinite(power) || power < 0)
            return D3DRMERR_BADVALUE;
        return HandOutNew([&] { return new Material(power); }, material);
    }

    HRESULT CreateTexture(D3DRMIMAGE* image, IDirect3DRMTexture** texture) override
    {
        if (!texture)
            return D3DRMERR_BADVALUE;
        *texture = nullptr;
        std::vector<std::uint32_t> pixels;
        // NoThrow turns an allocation failure inside ReadImage into E_OUTOFMEMORY. A null image,
        // or a layout ReadImage refuses, gives D3DRMERR_BADVALUE.
        const HRESULT read = NoThrow(E_OUTOFMEMORY, [&] {
            return image && ReadImage(*image, &pixels) ? S_OK : D3DRMERR_BADVALUE;
        });
        if (FAILED(read))
            return read;
        // image cannot be null here, because the read above fails for a null image. The decoded
        // pixels are moved into the texture.
        return HandOutNew([&] { return new Texture(image->width, image->height, std::move(pixels)); }, texture);
    }

    HRESULT LoadTexture(LPCSTR fileName, IDirect3DRMTexture** texture) override
    {
        return NoThrow([&] {
            if (!texture)
                return D3DRMERR_BADVALUE;
            *texture = nullptr;
            if (!fileName)
                return D3DRMERR_BADVALUE;
            RefPtr<Texture> loaded;
            // No extra directories are given, so the name is tried as given and then along the
            // process-wide search path. A failure code from the loader is passed through
            // unchanged.
            HRESULT hr = LoadTextureFile(fileName, {}, &loaded);
            if (FAILED(hr))
                return hr;
            *texture = loaded.detach();
            return S_OK;
        });
    }

    HRESULT CreateWrap(D3DRMWRAPTYPE type, IDirect3DRMFrame* reference, D3DVALUE ox, D3DVALUE oy, D3DVALUE oz,
                       D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz, D3DVALUE ou,
                       D3DVALUE ov, D3DVALUE su, D3DVALUE sv, IDirect3DRMWrap** wrap) override
    {
        if (!wrap)
            return D3DRMERR_BADVALUE;
        *wrap = nullptr;
        Frame* ref = As<Frame>(reference);
        if (reference && !ref)
            return D3DRMERR_BADOBJECT;
        // The type must be within flat..chrome, and all thirteen floats must be finite before any
        // vector maths runs.
        if (type < D3DRMWRAP_FLAT || type > D3DRMWRAP_CHROME ||
            !Finite({ox, oy, oz, dx, dy, dz, ux, uy, uz, ou, ov, su, sv}))
            return D3DRMERR_BADVALUE;
        WrapParams p;
        p.type = type;
        p.origin = Vec(ox, oy, oz);
        p.direction = Vec(dx, dy, dz);
        p.up = Vec(ux, uy, uz);
        D3DVECTOR z = Normalized(p.direction);
        // y is up minus z scaled by Dot(up, z). With z of unit length, this removes the part of up
        // that lies along the direction: direction (0,0,2) and up (0,1,1) give z=(0,0,1) and
        // y=(0,1,0).
        D3DVECTOR y = p.up - z * Dot(p.up, z);
        // A zero direction, or an up vector parallel to it such as up (0,0,5) with direction
        // (0,0,1), leaves y empty, so the call is refused.
        if (Dot(z, z) == 0 || Length(y) < 1e-6f)
            return D3DRMERR_BADVALUE;  // no axes can be made
        p.ou = ou;
        p.ov = ov;
        p.su = su;
        p.sv = sv;
        return HandOutNew([&] { return new Wrap(p, ref); }, wrap);
    }

    HRESULT CreateDeviceFromClipper(IDirectDrawClipper* clipper, LPGUID driver, int width, int height,
                                    IDirect3DRMDevice** device) override
    {
        if (!device)
            return D3DRMERR_BADVALUE;
        *device = nullptr;
        // Only the out pointer is checked here; clipper, driver and size are left to
        // render::CreateDeviceFromClipper.
        return render::CreateDeviceFromClipper(clipper, driver, width, height, device);
    }

    HRESULT CreateViewport(IDirect3DRMDevice* device, IDirect3DRMFrame* camera, DWORD x, DWORD y, DWORD width,
                           DWORD height, IDirect3DRMViewport** viewport) override
    {
        if (!viewport)
            return D3DRMERR_BADVALUE;
        *viewport = nullptr;
        // Device, camera and rectangle are checked by render::CreateViewport, not here.
        return render::CreateViewport(device, camera, x, y, width, height, viewport);
    }

    HRESULT GetDevices(IDirect3DRMDeviceArray** devices) override
    {
        return NoThrow([&] {
            if (!devices)
                return D3DRMERR_BADVALUE;
            *devices = nullptr;
            return render::GetDevices(devices);
        });
    }

    HRESULT GetNamedObject(LPCSTR name, IDirect3DRMObject** object) override
    {
        if (!object)
            return D3DRMERR_BADVALUE;
        *object = nullptr;
        if (!name)
            return D3DRMERR_BADVALUE;
        // Walks the living objects in order and hands out the first whose Name() equals name; a
        // later object with the same name is never returned.
        for (ObjectBase* o = ObjectBase::FirstLiving(); o; o = o->NextLiving())
            if (o->Name() == name) {
                HandOut(o->AsObject(), object);
                return S_OK;
            }
        return D3DRMERR_NOTFOUND;
    }

    HRESULT EnumerateObjects(D3DRMOBJECTCALLBACK callback, void* arg) override
    {
        return NoThrow([&] {
            if (!callback)
                return D3DRMERR_BADVALUE;
            // A snapshot with references: the callback may make or release objects.
            std::vector<RefPtr<IDirect3DRMObject>> all;
            for (ObjectBase* o = ObjectBase::FirstLiving(); o; o = o->NextLiving())
                all.emplace_back(o->AsObject());
            for (auto& o : all)
                callback(o.get(), arg);
            return S_OK;
        });
    }

    HRESULT Load(LPVOID source, LPVOID objectId, LPIID* guids, DWORD guidCount, D3DRMLOADOPTIONS options,
                 D3DRMLOADCALLBACK callback, LPVOID arg, D3DRMLOADTEXTURECALLBACK textureCallback, LPVOID textureArg,
                 IDirect3DRMFrame* parent) override
    {
        Frame* p = As<Frame>(parent);
        // A parent must be a Frame, and a non-zero guidCount needs a guids array; a zero count
        // with null guids is accepted.
        if ((parent && !p) || (guidCount && !guids))
            return D3DRMERR_BADVALUE;
        if (!p && !callback)
            return D3DRMERR_BADVALUE;  // the loaded objects would go nowhere
        // request holds what to read and how; target holds where the results go, either the parent
        // frame or the callback.
        const LoadRequest request{source, objectId, options, textureCallback, textureArg, guids, guidCount};
        LoadTarget target;
        target.parent = p;
        target.callback = callback;
        target.callbackArg = arg;
        return LoadScene(request, target);
    }

    HRESULT Tick(D3DVALUE delta) override
    {
        return NoThrow([&] {
            if (!std::isfinite(delta))
                return D3DRMERR_BADVALUE;
            // A zero delta skips moving frames but still renders every device, and the render
            // result becomes Tick's result.
            if (delta != 0)
                MoveAllFrames(delta);
            return render::RenderAllDevices();
        });
    }

    HRESULT SetDefaultTextureColors(DWORD colors) override
    {
        // Zero is refused; any other count is stored as given.
        if (colors == 0)
            return D3DRMERR_BADVALUE;
        defaultTextureColors_ = colors;
        return S_OK;
    }

    HRESULT SetDefaultTextureShades(DWORD shades) override
    {
        if (shades == 0)
            return D3DRMERR_BADVALUE;
        defaultTextureShades_ = shades;
        return S_OK;
    }

    HRESULT SetSearchPath(LPCSTR path) override
    {
        return NoThrow([&] {
            // A null path clears the search path instead of being refused, unlike in
            // AddSearchPath.
            SetTextureSearchPath(path ? path : "");
            return S_OK;
        });
    }

    HRESULT AddSearchPath(LPCSTR path) override
    {
        return NoThrow([&] {
            if (!path)
                return D3DRMERR_BADVALUE;
            AddTextureSearchPath(path);
            return S_OK;
        });
    }

    HRESULT GetSearchPath(LPDWORD size, LPSTR path) override
    {
        // The string copied out is the same process-wide path that SetSearchPath and AddSearchPath
        // change.
        return CopyOut(TextureSearchPath(), size, path);
    }

private:
    // With a private destructor, callers cannot delete the object directly or create it on the
    // stack.
    ~RetainedMode() override = default;
    DWORD defaultTextureColors_ = 8;
    DWORD defaultTextureShades_ = 16;
};

}  // namespace

}  // namespace rm

HRESULT Direct3DRMCreate(IDirect3DRM** rm)
{
    if (!rm)
        return D3DRMERR_BADVALUE;
    // The only way from outside to get a RetainedMode, since the class sits in an unnamed
    // namespace.
    return rm::HandOutNew([] { return new rm::RetainedMode; }, rm);
}
