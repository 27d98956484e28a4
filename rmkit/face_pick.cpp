#include "rmkit/face_pick.h"

#include "platform/sys/polygon_region.h"
#include "rmkit/invariant_trace.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using rm::RefPtr;

// A screen coordinate truncated toward zero to a whole pixel; values no screen reaches are
// clamped and a NaN gives 0, so the conversion is always defined.
int TruncatedPixel(float v)
{
    constexpr float kLimit = 1 << 30;
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// A face's corner in screen space: x, y in device pixels, z the depth.
struct ScreenCorner {
    float x = 0, y = 0, z = 0;
};

// The depth at (x, y) of the plane through three screen corners; not finite when they are
// in a line.
float PlaneDepth(const ScreenCorner (&c)[3], float x, float y)
{
    const float x0 = c[0].x, y0 = c[0].y, z0 = c[0].z;
    const float x1 = c[1].x, y1 = c[1].y, z1 = c[1].z;
    const float x2 = c[2].x, y2 = c[2].y, z2 = c[2].z;
    return z0 + ((x1 - x0) * (z2 - z0) * (y - y0) + (z1 - z0) * (y2 - y0) * (x - x0) -
                 (z2 - z0) * (x - x0) * (y1 - y0) - (x2 - x0) * (y - y0) * (z1 - z0)) /
                    ((y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0));
}

// Looks for the nearest face under one device pixel, face array by face array or builder by
// builder.
class FaceSearch {
public:
    FaceSearch(IDirect3DRMViewport* viewport, int x, int y)
        : FViewport(viewport), FX(x + viewport->GetX()), FY(y + viewport->GetY())
    {
    }

    // The index of the face of faces (vertices in frame's coordinates) under the pixel that
    // lies nearer than every face looked at before, if any; its depth becomes the best.
    std::optional<DWORD> NearerFace(IDirect3DRMFrame* frame, IDirect3DRMFaceArray* faces)
    {
        std::optional<DWORD> found;
        const DWORD count = faces->GetSize();
        for (DWORD i = 0; i < count; ++i) {
            RefPtr<IDirect3DRMFace> face;
            if (FAILED(faces->GetElement(i, face.put())) || !face)
                continue;
            Consider(DepthUnderPixel(frame, face.get()), i, found);
        }
        return found;
    }

    // The same over the faces of builder, read in one piece: each vertex is taken to the screen
    // once instead of once for every face it is a corner of, and no face object is made (for a
    // builder of a million faces that alone takes most of a second).
    std::optional<DWORD> NearerFace(IDirect3DRMFrame* frame, IDirect3DRMMeshBuilder* builder)
    {
        DWORD vertexCount = 0, faceDataSize = 0;
        if (FAILED(builder->GetVertices(&vertexCount, nullptr, nullptr, nullptr, &faceDataSize, nullptr)))
            return std::nullopt;
        FPositions.resize(vertexCount);
        FFaceData.resize(faceDataSize);
        if (FAILED(builder->GetVertices(&vertexCount, FPositions.data(), nullptr, nullptr, &faceDataSize,
                                        FFaceData.data())))
            return std::nullopt;
        FCorners.resize(vertexCount);
        FCornerFailures.resize(vertexCount);
        for (DWORD v = 0; v < vertexCount; ++v)
            FCornerFailures[v] = ToScreen(frame, FPositions[v], FCorners[v]);

        std::optional<DWORD> found;
        std::size_t at = 0;
        for (DWORD i = 0; at < FFaceData.size() && FFaceData[at] != 0; ++i) {
            const DWORD corners = FFaceData[at];
            const std::size_t first = at + 1;
            at = first + 2 * static_cast<std::size_t>(corners);
            if (at > FFaceData.size())
                break;  // a list cut short: no face object would reach past it either
            if (corners <= 2)
                continue;
            Consider(DepthOfBuilderFace(&FFaceData[first], corners), i, found);
        }
        return found;
    }

    float BestDepth() const { return FBestDepth; }

private:
    // Where a corner lands on screen; 0, or the trace line of the call that failed.
    int ToScreen(IDirect3DRMFrame* frame, D3DVECTOR position, ScreenCorner& corner)
    {
        D3DVECTOR world;
        D3DRMVECTOR4D screen;
        if (FAILED(frame->Transform(&world, &position)))
            return 31;
        if (FAILED(FViewport->Transform(&screen, &world)))
            return 33;
        corner = {};
        if (screen.w != 0)
            corner = {screen.x / screen.w, screen.y / screen.w, screen.z / screen.w};
        return 0;
    }

    static void TraceFailure(int line) { TraceBrokenInvariant("_SelFace", line, "HR_SUCCEEDED(hr)"); }

    void Consider(std::optional<float> depth, DWORD index, std::optional<DWORD>& found)
    {
        if (depth && *depth < FBestDepth) {
            FBestDepth = *depth;
            found = index;
        }
    }

    // The face's plane depth at the pixel when the pixel lies in the face's screen polygon.
    std::optional<float> DepthUnderPixel(IDirect3DRMFrame* frame, IDirect3DRMFace* face)
    {
        const int corners = face->GetVertexCount();
        if (corners <= 2)
            return std::nullopt;
        FPoints.clear();
        for (int k = 0; k < corners; ++k) {
            D3DVECTOR position;
            if (FAILED(face->GetVertex(static_cast<DWORD>(k), &position, nullptr))) {
                TraceFailure(29);
                return std::nullopt;
            }
            ScreenCorner corner;
            if (const int failed = ToScreen(frame, position, corner)) {
                TraceFailure(failed);
                return std::nullopt;
            }
            AddCorner(corner);
        }
        return DepthInPolygon();
    }

    // The same for a face of the builder read in NearerFace: corners (vertex, normal) index
    // pairs into its vertices.
    std::optional<float> DepthOfBuilderFace(const DWORD* pairs, DWORD corners)
    {
        FPoints.clear();
        for (DWORD k = 0; k < corners; ++k) {
            const DWORD vertex = pairs[2 * k];
            if (vertex >= FCorners.size()) {
                TraceFailure(29);
                return std::nullopt;
            }
            if (const int failed = FCornerFailures[vertex]) {
                TraceFailure(failed);
                return std::nullopt;
            }
            AddCorner(FCorners[vertex]);
        }
        return DepthInPolygon();
    }

    // Adds a corner of the face at hand: its pixel to FPoints, and itself to FFirst while it is
    // one of the first three.
    void AddCorner(const ScreenCorner& corner)
    {
        if (FPoints.size() < 3)
            FFirst[FPoints.size()] = corner;
        FPoints.push_back({TruncatedPixel(corner.x), TruncatedPixel(corner.y)});
    }

    // The depth at the pixel of the plane through FFirst when the pixel lies in FPoints.
    std::optional<float> DepthInPolygon() const
    {
        // The pixel's centre can only be inside when the pixel lies within the points' box:
        // most faces of a large mesh are passed over here.
        int left = FPoints[0].X, right = left, top = FPoints[0].Y, bottom = top;
        for (const TPolygonPoint& p : FPoints) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        if (FX < left || FX > right || FY < top || FY > bottom)
            return std::nullopt;
        if (!PolygonRegionContains(FPoints, FX, FY))
            return std::nullopt;
        const float depth = PlaneDepth(FFirst, static_cast<float>(FX), static_cast<float>(FY));
        // A face whose first three corners fall in a line on screen has no depth to compare.
        if (!std::isfinite(depth))
            return std::nullopt;
        return depth;
    }

    IDirect3DRMViewport* FViewport;
    int FX, FY;  // the pixel, in device pixels
    float FBestDepth = FLT_MAX;
    std::vector<TPolygonPoint> FPoints;  // screen points of the face at hand
    ScreenCorner FFirst[3];               // and its first three corners
    // A builder read whole: its vertices, face list, and where each vertex lands on screen.
    std::vector<D3DVECTOR> FPositions;
    std::vector<DWORD> FFaceData;
    std::vector<ScreenCorner> FCorners;
    std::vector<int> FCornerFailures;  // 0, or the trace line of the call that failed
};

void PickInTree(FaceSearch& search, IDirect3DRMFrame* frame, TFacePick& pick)
{
    RefPtr<IDirect3DRMVisualArray> visuals;
    if (SUCCEEDED(frame->GetVisuals(visuals.put())) && visuals) {
        for (DWORD i = 0; i < visuals->GetSize(); ++i) {
            RefPtr<IDirect3DRMVisual> visual;
            RefPtr<IDirect3DRMMeshBuilder> builder;
            if (FAILED(visuals->GetElement(i, visual.put())) || !visual ||
                FAILED(visual->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(builder.put()))) ||
                !builder)
                continue;
            if (const std::optional<DWORD> index = search.NearerFace(frame, builder.get())) {
                builder->GetFace(*index, pick.Face.put());
                pick.Frame = frame;
                pick.Builder = builder;
                pick.FaceIndex = *index;
                pick.Depth = search.BestDepth();
            }
        }
    }
    RefPtr<IDirect3DRMFrameArray> children;
    if (FAILED(frame->GetChildren(children.put())) || !children)
        return;
    for (DWORD i = 0; i < children->GetSize(); ++i) {
        RefPtr<IDirect3DRMFrame> child;
        if (SUCCEEDED(children->GetElement(i, child.put())) && child)
            PickInTree(search, child.get(), pick);
    }
}

}  // namespace

IDirect3DRMFace* PickFace(IDirect3DRMViewport* viewport, IDirect3DRMFrame* frame, IDirect3DRMFaceArray* faces, int x,
                          int y)
{
    if (!viewport || !frame || !faces || faces->GetSize() == 0)
        return nullptr;
    FaceSearch search(viewport, x, y);
    const std::optional<DWORD> index = search.NearerFace(frame, faces);
    IDirect3DRMFace* face = nullptr;
    if (index)
        faces->GetElement(*index, &face);
    return face;
}

TFacePick PickFaceInFrame(IDirect3DRMViewport* viewport, IDirect3DRMFrame* root, int x, int y)
{
    TFacePick pick;
    if (!viewport || !root)
        return pick;
    FaceSearch search(viewport, x, y);
    PickInTree(search, root, pick);
    return pick;
}
