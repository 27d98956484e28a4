// Face picking on the game's cube and on small scenes, and turning a builder's vertices.
#include "rmkit/face_pick.h"
#include "rmkit/vertex_rotation.h"

#include "platform/sys/polygon_region.h"
#include "platform/sys/trace.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace rmkit_test;

// Fixture with helpers for projecting a face's middle into viewport pixels, building squares at
// chosen depths and setting up a camera with one viewport.
class FacePickTest : public RenderTest {
protected:
    // Where the middle of a face lands in the viewport, in its pixels.
    static std::pair<int, int> ScreenMiddle(IDirect3DRMViewport* v, IDirect3DRMFrame* frame, IDirect3DRMFace* face)
    {
        D3DVECTOR sum;
        const int corners = face->GetVertexCount();
        for (int k = 0; k < corners; ++k) {
            D3DVECTOR p;
            face->GetVertex(static_cast<DWORD>(k), &p, nullptr);
            // Each corner is divided by the count as it is added, so the sum ends as the average:
            // the square with corners (±1, ±1, 5) averages to (0, 0, 5).
            sum = {sum.x + p.x / corners, sum.y + p.y / corners, sum.z + p.z / corners};
        }
        D3DVECTOR world;
        D3DRMVECTOR4D screen;
        // Frame space goes to world space through the frame, then to homogeneous screen space
        // through the viewport; dividing by w gives device pixels, floor rounds negatives down,
        // and subtracting the viewport's corner makes them relative to its own rectangle.
        frame->Transform(&world, &sum);
        v->Transform(&screen, &world);
        return {static_cast<int>(std::floor(screen.x / screen.w)) - v->GetX(),
                static_cast<int>(std::floor(screen.y / screen.w)) - v->GetY()};
    }

    // Squares facing the default camera at the given depths, all in one builder shown by a
    // frame in front of the camera; the faces in the order given.
    RefPtr<IDirect3DRMMeshBuilder> SquaresAt(std::initializer_list<float> depths)
    {
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        EXPECT_EQ(FRM->CreateMeshBuilder(mesh.put()), S_OK);
        // Each depth adds its own four vertices, so the indices 0 to 3 in data refer to the
        // vertices of that call, and faces come out in the order the depths are given.
        for (float z : depths) {
            D3DVECTOR corners[4] = {{-1, 1, z}, {1, 1, z}, {1, -1, z}, {-1, -1, z}};
            // Corner count, four vertex indices, then the 0 that ends the face list.
            DWORD data[] = {4, 0, 1, 2, 3, 0};
            EXPECT_EQ(mesh->AddFaces(4, corners, 0, nullptr, data, nullptr), S_OK);
        }
        return mesh;
    }

    RefPtr<IDirect3DRMFaceArray> FacesOf(IDirect3DRMMeshBuilder* mesh)
    {
        RefPtr<IDirect3DRMFaceArray> faces;
        EXPECT_EQ(mesh->GetFaces(faces.put()), S_OK);
        return faces;
    }

    // A camera at the origin looking along +Z, with one viewport over the left square.
    RefPtr<IDirect3DRMViewport> CameraViewport()
    {
        // The camera is added under the scene with no transform of its own; the viewport covers
        // the left kHeight by kHeight square of the device.
        FCamera = NewFrame(FScene.get());
        return AddViewport(FCamera.get(), 0, 0, kHeight);
    }

    RefPtr<IDirect3DRMFrame> FCamera;
};

// Runs the cube test once for each projection given to INSTANTIATE_TEST_SUITE_P below.
class CubePickTest : public FacePickTest, public ::testing::WithParamInterface<D3DRMPROJECTIONTYPE> {};

TEST_P(CubePickTest, EachStickerOfTheCubePicksItsOwnFaceInBothViewports)
{
    ASSERT_NO_FATAL_FAILURE(LoadCube());
    RefPtr<IDirect3DRMFrame> center = Named("ZTarnCenter");
    ASSERT_TRUE(center);
    int x = 0;
    for (const char* camera : {"LeftCameraFrame", "RightCameraFrame"}) {
        RefPtr<IDirect3DRMViewport> v = AddViewport(Named(camera).get(), x, 0, kHeight);
        v->SetProjection(GetParam());
        // The field is set only for orthographic views; the perspective views keep their default.
        if (GetParam() == D3DRMPROJECT_ORTHOGRAPHIC)
            v->SetField(6);  // as the game sets its viewports
        x += kHeight;
    }
    ASSERT_NO_FATAL_FAILURE(Render());

    for (const RefPtr<IDirect3DRMViewport>& v : FViewports) {
        // Regions of one colour, leaving out the background and black.
        std::vector<TColourRegion> stickers = RegionsOf(v.get(), {kBackgroundRgb, 0x000000});
        // A few pixels of a sticker's edge seen through a gap between cubies are no sticker.
        std::erase_if(stickers, [](const TColourRegion& r) { return r.Pixels.size() < 20; });
        ASSERT_EQ(stickers.size(), 27u) << "three sides of nine stickers each";
        for (const TColourRegion& sticker : stickers) {
            // The middle of the sticker's pixels (a parallelogram holds its own centroid).
            long sx = 0, sy = 0;
            for (const auto& [px, py] : sticker.Pixels)
                sx += px, sy += py;
            // Integer division of the summed coordinates gives the centroid truncated to a whole
            // pixel.
            const int cx = static_cast<int>(sx / static_cast<long>(sticker.Pixels.size()));
            const int cy = static_cast<int>(sy / static_cast<long>(sticker.Pixels.size()));
            // Guards the pick below: the centroid pixel must really show this sticker's colour.
            ASSERT_EQ(PixelOf(v.get(), cx, cy), sticker.Colour);

            // The result carries the frame, builder, face index and face; the following checks tie
            // all four together.
            const TFacePick pick = PickFaceInFrame(v.get(), center.get(), cx, cy);
            ASSERT_TRUE(pick.Face) << "sticker at " << cx << "," << cy;
            EXPECT_EQ(pick.Face->GetColor() & 0xFFFFFFu, sticker.Colour);
            // The picked face is the one drawn there: its middle lies in this sticker.
            const auto [mx, my] = ScreenMiddle(v.get(), pick.Frame.get(), pick.Face.get());
            // One pixel of slack on each side allows for floor rounding in ScreenMiddle.
            EXPECT_GE(mx, sticker.MinX - 1);
            EXPECT_LE(mx, sticker.MaxX + 1);
            EXPECT_GE(my, sticker.MinY - 1);
            EXPECT_LE(my, sticker.MaxY + 1);
            // And it belongs to a cubie of the centre, through the builder that frame shows.
            RefPtr<IDirect3DRMFrame> parent;
            ASSERT_EQ(pick.Frame->GetParent(parent.put()), S_OK);
            EXPECT_EQ(parent.get(), center.get());
            // rfind with position 0 returns 0 only when the name begins with "Frame".
            EXPECT_EQ(NameOf(pick.Frame.get()).rfind("Frame", 0), 0u);
            RefPtr<IDirect3DRMFace> same;
            RefPtr<IDirect3DRMFaceArray> faces = FacesOf(pick.Builder.get());
            // FaceIndex must index the picked builder's own face array and lead back to the same
            // face.
            ASSERT_EQ(faces->GetElement(pick.FaceIndex, same.put()), S_OK);
            EXPECT_EQ(same.get(), pick.Face.get());
        }
        // Pixel (1, 1) lies outside the cube in both viewports.
        EXPECT_FALSE(PickFaceInFrame(v.get(), center.get(), 1, 1).Face) << "the background picks none";
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CubePickTest,
                         ::testing::Values(D3DRMPROJECT_ORTHOGRAPHIC, D3DRMPROJECT_PERSPECTIVE));

// The square at depth 5 hides the one at 9 whichever comes first in the array; two squares at
// equal depth give back the earlier one.
TEST_F(FacePickTest, TheNearerOfTwoOverlappingFacesWinsWhateverItsPlace)
{
    RefPtr<IDirect3DRMViewport> v = CameraViewport();
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    const int middle = kHeight / 2;
    for (bool nearFirst : {true, false}) {
        // Depths 5 and 9: the near face is index 0 when it is listed first and index 1 otherwise.
        RefPtr<IDirect3DRMMeshBuilder> mesh = nearFirst ? SquaresAt({5, 9}) : SquaresAt({9, 5});
        RefPtr<IDirect3DRMFaceArray> faces = FacesOf(mesh.get());
        RefPtr<IDirect3DRMFace> nearFace;
        faces->GetElement(nearFirst ? 0 : 1, nearFace.put());
        RefPtr<IDirect3DRMFace> picked = RefPtr<IDirect3DRMFace>::Adopt(PickFace(v.get(), frame.get(), faces.get(), middle, middle));
        EXPECT_EQ(picked.get(), nearFace.get()) << (nearFirst ? "near face first" : "near face second");
        // Ties keep the face found first.
        RefPtr<IDirect3DRMFaceArray> twins = FacesOf(SquaresAt({7, 7}).get());
        RefPtr<IDirect3DRMFace> first;
        twins->GetElement(0, first.put());
        picked = RefPtr<IDirect3DRMFace>::Adopt(PickFace(v.get(), frame.get(), twins.get(), middle, middle));
        EXPECT_EQ(picked.get(), first.get());
    }
}

TEST_F(FacePickTest, NothingIsPickedOutsideTheFacesOrFromFacesOfTwoCorners)
{
    RefPtr<IDirect3DRMViewport> v = CameraViewport();
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    RefPtr<IDirect3DRMFaceArray> square = FacesOf(SquaresAt({5}).get());
    // Pixel (2, 2) is near the viewport's corner, outside the square projected around its middle.
    EXPECT_EQ(PickFace(v.get(), frame.get(), square.get(), 2, 2), nullptr) << "beside the square";

    RefPtr<IDirect3DRMMeshBuilder> lines;
    ASSERT_EQ(FRM->CreateMeshBuilder(lines.put()), S_OK);
    // A face of two corners is a line with no area; even its middle pixel must pick nothing.
    D3DVECTOR ends[2] = {{-1, -1, 5}, {1, 1, 5}};
    DWORD data[] = {2, 0, 1, 0};
    ASSERT_EQ(lines->AddFaces(2, ends, 0, nullptr, data, nullptr), S_OK);
    EXPECT_EQ(PickFace(v.get(), frame.get(), FacesOf(lines.get()).get(), kHeight / 2, kHeight / 2), nullptr);

    // A null viewport, frame or face array gives no face instead of failing.
    EXPECT_EQ(PickFace(nullptr, frame.get(), square.get(), 80, 80), nullptr);
    EXPECT_EQ(PickFace(v.get(), nullptr, square.get(), 80, 80), nullptr);
    EXPECT_EQ(PickFace(v.get(), frame.get(), nullptr, 80, 80), nullptr);
    EXPECT_FALSE(PickFaceInFrame(v.get(), nullptr, 80, 80).Face);
}

// PolygonRegionContains over the projected corners is the reference: a single pixel picked
// differently fails the test.
TEST_F(FacePickTest, EveryPixelInsideTheCornersPolygonPicksTheFaceAndNoOtherDoes)
{
    // A tilted quadrilateral: its edges cross rows and columns at every fraction of a pixel.
    RefPtr<IDirect3DRMViewport> v = CameraViewport();
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    RefPtr<IDirect3DRMMeshBuilder> mesh;
    ASSERT_EQ(FRM->CreateMeshBuilder(mesh.put()), S_OK);
    D3DVECTOR corners[4] = {{-1.3f, 0.9f, 5}, {1.1f, 1.4f, 6}, {1.5f, -1.2f, 5}, {-0.7f, -1.1f, 4}};
    DWORD data[] = {4, 0, 1, 2, 3, 0};
    ASSERT_EQ(mesh->AddFaces(4, corners, 0, nullptr, data, nullptr), S_OK);
    ASSERT_EQ(frame->AddVisual(mesh.get()), S_OK);
    std::vector<TPolygonPoint> points;
    for (D3DVECTOR& corner : corners) {
        D3DRMVECTOR4D screen;
        ASSERT_EQ(v->Transform(&screen, &corner), S_OK);
        // The cast truncates toward zero; since this viewport starts at (0, 0), device pixels and
        // viewport pixels are the same here.
        points.push_back({static_cast<int>(screen.x / screen.w), static_cast<int>(screen.y / screen.w)});
    }
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kHeight; ++x) {
            const bool expected = PolygonRegionContains(points, x, y);
            inside += expected;
            ASSERT_EQ(static_cast<bool>(PickFaceInFrame(v.get(), frame.get(), x, y).Face), expected) << x << "," << y;
        }
    // Over a thousand pixels inside, so the shape is large enough that its edges cross many rows
    // and columns.
    EXPECT_GT(inside, 1000);
}

TEST_F(FacePickTest, PointsCountFromTheViewportsOwnCorner)
{
    // A second viewport on the device's right half sees the same square at the same place
    // of its own rectangle.
    RefPtr<IDirect3DRMViewport> left = CameraViewport();
    // Starts at x = kHeight, the device's right half, beside the left viewport.
    RefPtr<IDirect3DRMViewport> right = AddViewport(FCamera.get(), kHeight, 0, kHeight);
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    RefPtr<IDirect3DRMFaceArray> square = FacesOf(SquaresAt({5}).get());
    for (IDirect3DRMViewport* v : {left.get(), right.get()}) {
        // (80, 80) hits the square and (2, 80) misses it in both viewports, so the coordinates are
        // taken relative to each viewport's own corner.
        RefPtr<IDirect3DRMFace> picked = RefPtr<IDirect3DRMFace>::Adopt(PickFace(v, frame.get(), square.get(), 80, 80));
        EXPECT_TRUE(picked);
        EXPECT_EQ(PickFace(v, frame.get(), square.get(), 2, 80), nullptr);
    }
}

TEST_F(FacePickTest, AFailingTransformSkipsTheFaceWithATraceLine)
{
    RefPtr<IDirect3DRMViewport> v = CameraViewport();
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    RefPtr<IDirect3DRMMeshBuilder> mesh = SquaresAt({5});
    ASSERT_EQ(frame->AddVisual(mesh.get()), S_OK);
    RefPtr<IDirect3DRMFaceArray> square = FacesOf(mesh.get());
    // Zero width and height make the viewport's transform fail for every point.
    ASSERT_EQ(v->Configure(0, 0, 0, 0), S_OK);  // an empty viewport transforms nothing
    // Both entry points must skip the face and write exactly one trace line, with the same text.
    for (bool wholeFrame : {false, true}) {
        TraceCapture trace;
        if (wholeFrame)
            EXPECT_FALSE(PickFaceInFrame(v.get(), frame.get(), 0, 0).Face);
        else
            EXPECT_EQ(PickFace(v.get(), frame.get(), square.get(), 0, 0), nullptr);
        ASSERT_EQ(trace.Lines().size(), 1u) << "whole frame " << wholeFrame;
        EXPECT_EQ(trace.Lines()[0], "Trace _SelFace 33: [Def] Assertion failed: HR_SUCCEEDED(hr)\n\r");
    }
}

TEST_F(FacePickTest, AFramesBuildersPickTheFacesTheirFaceArraysPick)
{
    // A crowd of overlapping faces of three to five corners at many depths, some sharing
    // vertices, with faces of two corners among them: picking through the frame, which reads
    // each builder whole, finds at every pixel the face that searching its face array finds.
    RefPtr<IDirect3DRMViewport> v = CameraViewport();
    RefPtr<IDirect3DRMFrame> frame = NewFrame(FScene.get());
    // Fixed seed 5, so the crowd of faces is the same on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-1.5f, 1.5f), size(0.1f, 0.8f), depth(3, 12);
    std::uniform_int_distribution<int> corners(2, 5);
    RefPtr<IDirect3DRMMeshBuilder> mesh;
    ASSERT_EQ(FRM->CreateMeshBuilder(mesh.put()), S_OK);
    std::vector<D3DVECTOR> vertices;
    std::vector<DWORD> data;
    for (int f = 0; f < 80; ++f) {
        const int n = corners(random);
        const float cx = place(random), cy = place(random), r = size(random), z = depth(random);
        data.push_back(static_cast<DWORD>(n));
        for (int k = 0; k < n; ++k) {
            // The corners are spread evenly around a circle, with a random turn of up to 0.45
            // either way.
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n) + 0.3f * place(random);
            // Every third face after the first uses the previous face's last vertex as its first
            // corner; continue skips making a new vertex for it.
            if (k == 0 && f > 0 && f % 3 == 0) {
                data.push_back(static_cast<DWORD>(vertices.size() - 1));  // shared with the face before
                continue;
            }
            data.push_back(static_cast<DWORD>(vertices.size()));
            // Depth varies by up to 0.2 × 1.5 = 0.3 around z, so faces tilt slightly and overlap
            // at differing depths.
            vertices.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z + 0.2f * place(random)});
        }
    }
    // The 0 after the last face ends the face data.
    data.push_back(0);
    ASSERT_EQ(mesh->AddFaces(static_cast<DWORD>(vertices.size()), vertices.data(), 0, nullptr, data.data(), nullptr),
              S_OK);
    ASSERT_EQ(frame->AddVisual(mesh.get()), S_OK);
    RefPtr<IDirect3DRMFaceArray> faces = FacesOf(mesh.get());
    int picked = 0;
    // Every third pixel in both directions keeps the run short while still covering the whole
    // view.
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kHeight; x += 3) {
            const RefPtr<IDirect3DRMFace> expected = RefPtr<IDirect3DRMFace>::Adopt(PickFace(v.get(), frame.get(), faces.get(), x, y));
            const TFacePick pick = PickFaceInFrame(v.get(), frame.get(), x, y);
            ASSERT_EQ(pick.Face.get(), expected.get()) << x << "," << y;
            if (!expected)
                continue;
            ++picked;
            RefPtr<IDirect3DRMFace> atIndex;
            ASSERT_EQ(faces->GetElement(pick.FaceIndex, atIndex.put()), S_OK);
            EXPECT_EQ(atIndex.get(), pick.Face.get());
            EXPECT_EQ(pick.Builder.get(), mesh.get());
        }
    EXPECT_GT(picked, 500) << "most of the view is covered";
    RefPtr<IDirect3DRMFace> none;
    // Index 80 equals the face count and so is out of range; a null out pointer is refused the
    // same way.
    EXPECT_EQ(mesh->GetFace(80, none.put()), D3DRMERR_BADVALUE);
    EXPECT_EQ(mesh->GetFace(0, nullptr), D3DRMERR_BADVALUE);
}

// ---- Vertex rotation -----------------------------------------------------------------------

std::vector<D3DVECTOR> VerticesOf(IDirect3DRMMeshBuilder* mesh)
{
    // Two calls: the first, with null arrays, only reports the count; the second fills a vector of
    // that size.
    DWORD count = 0;
    mesh->GetVertices(&count, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<D3DVECTOR> vertices(count);
    mesh->GetVertices(&count, vertices.data(), nullptr, nullptr, nullptr, nullptr);
    return vertices;
}

class VertexRotationTest : public RenderTest {
protected:
    RefPtr<IDirect3DRMMeshBuilder> Triangle(std::vector<D3DVECTOR> corners)
    {
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        EXPECT_EQ(FRM->CreateMeshBuilder(mesh.put()), S_OK);
        // Three corners, their indices, and the 0 that ends the list.
        DWORD data[] = {3, 0, 1, 2, 0};
        EXPECT_EQ(mesh->AddFaces(3, corners.data(), 0, nullptr, data, nullptr), S_OK);
        return mesh;
    }
};

TEST_F(VertexRotationTest, TurnsAboutTheAxisKeepingDistancesAndTheAxisItself)
{
    // A quarter turn about Y, in the sense of frame rotations: what a frame turned so would show.
    RefPtr<IDirect3DRMMeshBuilder> mesh = Triangle({{2, 0, 0}, {0, 3, 0}, {0, 0, 0}});
    // Turns the builder's vertices a quarter turn about Y.
    RotateBuilderVertices(mesh.get(), 0, 1, 0, static_cast<float>(M_PI / 2));
    D3DVECTOR expected{2, 0, 0};
    RefPtr<IDirect3DRMFrame> turned = NewFrame(nullptr);
    turned->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, static_cast<float>(M_PI / 2));
    D3DVECTOR source{2, 0, 0};
    // The expected point comes from a frame turned the same way, so both must agree on the sense
    // of the turn, not just on distances.
    turned->Transform(&expected, &source);
    const std::vector<D3DVECTOR> v = VerticesOf(mesh.get());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].x, expected.x, 1e-5);
    EXPECT_NEAR(v[0].y, expected.y, 1e-5);
    EXPECT_NEAR(v[0].z, expected.z, 1e-5);
    // The turned point stays 2 from the origin, as it was at (2, 0, 0).
    EXPECT_NEAR(std::hypot(v[0].x, v[0].y, v[0].z), 2, 1e-5);
    EXPECT_NEAR(v[1].x, 0, 1e-5) << "on the axis: stays";
    EXPECT_NEAR(v[1].y, 3, 1e-5);
    EXPECT_NEAR(v[1].z, 0, 1e-5);
    // The origin is compared exactly: any rotation leaves zero at zero.
    EXPECT_EQ(v[2].x, 0) << "the origin stays";
    EXPECT_EQ(v[2].y, 0);
    EXPECT_EQ(v[2].z, 0);
}

TEST_F(VertexRotationTest, AZeroAxisLeavesTheVerticesWithTraceLines)
{
    RefPtr<IDirect3DRMMeshBuilder> mesh = Triangle({{2, 0, 0}, {0, 3, 0}, {0, 0, 1}});
    TraceCapture trace;
    // Only the first of the three trace lines is checked for its text.
    RotateBuilderVertices(mesh.get(), 0, 0, 0, 1);
    const std::vector<D3DVECTOR> v = VerticesOf(mesh.get());
    EXPECT_EQ(v[0].x, 2);
    EXPECT_EQ(v[1].y, 3);
    EXPECT_EQ(v[2].z, 1);
    ASSERT_EQ(trace.Lines().size(), 3u);
    EXPECT_EQ(trace.Lines()[0], "Trace _Rotate 25: [Def] Assertion failed: lpr\n\r");
    RotateBuilderVertices(nullptr, 0, 1, 0, 1);  // nothing to turn, nothing happens
}

}  // namespace
