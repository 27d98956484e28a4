/*
 * Exercises the mesh builder through its interface: building from vertex and face-data arrays or
 * from loose faces, reading back vertices, faces, normals and boxes, folding frame hierarchies
 * into one builder, saving X text to a file and to memory and loading it back, and loading PPM and
 * BMP textures. Most tests start from the Square helper or from the RmTest fixture's Builder and
 * Frame factories and its rm object. Files are named with the process id and removed right after
 * they are read back.
 */
#include "rm_fixture.h"

#include "platform/rm/interface/hierarchy_box.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using MeshBuilders = RmTest;

// A unit square (two faces sharing an edge) made through AddFaces.
rm::RefPtr<IDirect3DRMMeshBuilder> Square(IDirect3DRM* rm)
{
    // Face data lists, per face, a corner count and that many vertex indices, ending with 0:
    // {3,0,1,2} and {3,0,2,3} make two triangles sharing the edge from vertex 0 to vertex 2; with
    // no normals given the indices stand alone.
    rm::RefPtr<IDirect3DRMMeshBuilder> b;
    rm->CreateMeshBuilder(b.put());
    D3DVECTOR v[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    DWORD faces[] = {3, 0, 1, 2, 3, 0, 2, 3, 0};
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
    // returns a value.
    EXPECT_EQ(b->AddFaces(4, v, 0, nullptr, faces, nullptr), S_OK);
    return b;
}

TEST_F(MeshBuilders, VerticesFacesAndBox)
{
    auto b = Square(rm.get());
    EXPECT_EQ(b->GetVertexCount(), 4);
    EXPECT_EQ(b->GetFaceCount(), 2);
    b->Translate(1, 2, 3);
    D3DRMBOX box;
    ASSERT_EQ(b->GetBox(&box), S_OK);
    // The square spans (0,0,0) to (1,1,0); moved by (1,2,3) its box runs from (1,2,3) to (2,3,3),
    // flat in z.
    EXPECT_VEC_NEAR(box.min, 1, 2, 3, 0);
    EXPECT_VEC_NEAR(box.max, 2, 3, 3, 0);

    DWORD count = 0;
    // A null vertex array asks only for the count, 4 here.
    ASSERT_EQ(b->GetVertices(&count, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(count, 4u);
    D3DVECTOR too[3];
    DWORD small = 3;
    // Room for 3 when there are 4 vertices is refused rather than filled in part.
    EXPECT_EQ(b->GetVertices(&small, too, nullptr, nullptr, nullptr, nullptr), D3DRMERR_BADVALUE);
    D3DVECTOR all[4];
    ASSERT_EQ(b->GetVertices(&count, all, nullptr, nullptr, nullptr, nullptr), S_OK);
    // Vertex 2 started at (1,1,0) and after the move sits at (2,3,3).
    EXPECT_VEC_NEAR(all[2], 2, 3, 3, 0);
    // Index 4 is one past the last vertex.
    EXPECT_EQ(b->SetVertex(4, 0, 0, 0), D3DRMERR_BADVALUE);
    ASSERT_EQ(b->SetVertex(2, 5, 5, 5), S_OK);

    rm::RefPtr<IDirect3DRMFaceArray> faces;
    ASSERT_EQ(b->GetFaces(faces.put()), S_OK);
    ASSERT_EQ(faces->GetSize(), 2u);
    rm::RefPtr<IDirect3DRMFace> face;
    faces->GetElement(0, face.put());
    EXPECT_EQ(face->GetVertexCount(), 3);
    D3DVECTOR p;
    ASSERT_EQ(face->GetVertex(2, &p, nullptr), S_OK);
    // Face 0 uses vertices 0, 1 and 2, so its corner 2 is builder vertex 2; it reads the (5,5,5)
    // just set, which shows faces read the builder's positions rather than a copy taken earlier.
    EXPECT_VEC_NEAR(p, 5, 5, 5, 0);
    EXPECT_EQ(face->GetVertex(3, &p, nullptr), D3DRMERR_BADVALUE);
    // Only elements 0 and 1 exist.
    EXPECT_EQ(faces->GetElement(2, face.put()), D3DRMERR_BADVALUE);

    // Corners run clockwise seen from the front: this square faces -z.
    faces->GetElement(1, face.put());
    D3DVECTOR n;
    face->GetNormal(&n);
    // Putting vertex 2 back at (2,3,3) returns face 1 (vertices 0, 2, 3) to the plane z = 3; the
    // edges (1,1,0) and (1,0,0) from its first corner cross to (0,0,-1), the normal read again
    // below.
    b->SetVertex(2, 2, 3, 3);
    face->GetNormal(&n);
    EXPECT_VEC_NEAR(n, 0, 0, -1, 1e-6);
}

TEST_F(MeshBuilders, RefusesBadFaceData)
{
    auto b = Builder();
    D3DVECTOR v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Index 3 is out of range with only 3 vertices; the whole call is refused.
    DWORD outOfRange[] = {3, 0, 1, 3, 0};
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, outOfRange, nullptr), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->GetVertexCount(), 0);  // nothing half-added
    // A vertex count with no vertex array is refused too.
    EXPECT_EQ(b->AddFaces(3, nullptr, 0, nullptr, outOfRange, nullptr), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->GetBox(nullptr), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->AddFrame(nullptr), D3DRMERR_BADOBJECT);
    // The builder is empty, so there is no vertex 0 to give coordinates to.
    EXPECT_EQ(b->SetTextureCoordinates(0, 0, 0), D3DRMERR_BADVALUE);
}

TEST_F(MeshBuilders, LooseFacesJoinOneBuilderOnly)
{
    rm::RefPtr<IDirect3DRMFace> face;
    rm->CreateFace(face.put());
    face->AddVertex(0, 0, 0);
    face->AddVertex(0, 1, 0);
    face->AddVertex(1, 0, 0);
    face->SetColorRGB(1, 0, 0);
    auto b = Builder();
    // The loose face's own corners become builder vertices: 3 of them, and its corner 1 now names
    // builder vertex 1.
    ASSERT_EQ(b->AddFace(face.get()), S_OK);
    EXPECT_EQ(b->GetVertexCount(), 3);
    EXPECT_EQ(face->GetVertexIndex(1), 1);
    // SetColorRGB(1,0,0) reads back as 0xFFFF0000, with alpha full in the top byte and red below
    // it.
    EXPECT_EQ(face->GetColor(), 0xFFFF0000u);
    auto other = Builder();
    // Once a face belongs to one builder another refuses it.
    EXPECT_EQ(other->AddFace(face.get()), D3DRMERR_FACEUSED);
    // A face that grows after others keeps its corners together.
    rm::RefPtr<IDirect3DRMFace> second;
    b->CreateFace(second.put());
    second->AddVertex(2, 2, 2);
    face->AddVertex(3, 3, 3);
    D3DVECTOR p;
    face->GetVertex(3, &p, nullptr);
    EXPECT_VEC_NEAR(p, 3, 3, 3, 0);
    second->GetVertex(0, &p, nullptr);
    EXPECT_VEC_NEAR(p, 2, 2, 2, 0);
}

TEST_F(MeshBuilders, AddFrameTakesMeshesInTheFramesCoordinates)
{
    auto top = Frame();
    top->SetPosition(nullptr, 100, 0, 0);  // the top frame's own place does not count
    auto child = Frame(top.get());
    child->SetPosition(top.get(), 0, 10, 0);
    auto square = Square(rm.get());
    child->AddVisual(square.get());
    top->AddVisual(square.get());
    auto b = Builder();
    // Both copies of the square are taken in top's coordinates: top's copy stays at the origin and
    // the child's is lifted 10 in y, so 8 vertices, 4 faces and a box from (0,0,0) to (1,11,0).
    ASSERT_EQ(b->AddFrame(top.get()), S_OK);
    EXPECT_EQ(b->GetVertexCount(), 8);
    EXPECT_EQ(b->GetFaceCount(), 4);
    D3DRMBOX box;
    b->GetBox(&box);
    EXPECT_VEC_NEAR(box.min, 0, 0, 0, 1e-6);
    EXPECT_VEC_NEAR(box.max, 1, 11, 0, 1e-6);
}

TEST_F(MeshBuilders, TheHierarchysBoxReadInPlaceIsTheBoxAddFrameGives)
{
    auto top = Frame();
    top->SetPosition(nullptr, 100, 0, 0);
    auto turned = Frame(top.get());
    turned->SetPosition(top.get(), 0.3f, 10, -7);
    turned->SetOrientation(top.get(), 0.2f, 0.9f, 0.4f, 0.1f, 0.3f, -0.8f);
    // A tiny, a large and a plain scale factor plus the 1e5 offset below put coordinates far apart
    // in size, where float results depend on the order of operations.
    turned->AddScale(D3DRMCOMBINE_BEFORE, 1e-3f, 2.5f, 1);
    auto deeper = Frame(turned.get());
    deeper->SetPosition(turned.get(), -4, 1e5f, 3);
    auto square = Square(rm.get());
    for (IDirect3DRMFrame* frame : {top.get(), turned.get(), deeper.get()})
        frame->AddVisual(square.get());
    // A frame with no visuals at all, on which both paths must still agree.
    auto empty = Frame();
    for (IDirect3DRMFrame* frame : {top.get(), turned.get(), deeper.get(), empty.get()}) {
        auto b = Builder();
        ASSERT_EQ(b->AddFrame(frame), S_OK);
        D3DRMBOX copied, inPlace;
        b->GetBox(&copied);
        ASSERT_EQ(rm::GetHierarchyBox(frame, &inPlace), S_OK);
        // memcmp compares bytes, so any difference in rounding between GetHierarchyBox and
        // AddFrame followed by GetBox fails, even one inside any tolerance.
        EXPECT_EQ(std::memcmp(&copied, &inPlace, sizeof copied), 0) << "the very same floats";
    }
    D3DRMBOX box;
    // A null frame or a null box is refused.
    EXPECT_EQ(rm::GetHierarchyBox(nullptr, &box), D3DRMERR_BADVALUE);
    EXPECT_EQ(rm::GetHierarchyBox(top.get(), nullptr), D3DRMERR_BADVALUE);
}

TEST_F(MeshBuilders, SavesTextThatLoadsBack)
{
    auto b = Square(rm.get());
    b->SetName("Sq");
    rm::RefPtr<IDirect3DRMMaterial> material;
    // The 7 is the material's power, read back after loading below.
    rm->CreateMaterial(7, material.put());
    material->SetSpecular(0.5f, 0.25f, 1);
    b->SetMaterial(material.get());
    b->SetColorRGB(0, 1, 0);
    // Vertex 2 gets (0.5, 0.75), checked after the round trip.
    b->SetTextureCoordinates(2, 0.5f, 0.75f);
    // The process id keeps two runs of the test program from writing the same file.
    const std::string path = "rm_save_" + std::to_string(getpid()) + ".x";
    ASSERT_EQ(b->Save(path.c_str(), D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES), S_OK);
    // A format value outside the ones the builder knows is refused.
    EXPECT_EQ(b->Save(path.c_str(), static_cast<D3DRMXOFFORMAT>(3), D3DRMXOFSAVE_ALL), D3DRMERR_BADVALUE);

    // The same text into memory, under the name buffer contract.
    DWORD size = 0;
    // A null buffer asks only for the size needed.
    ASSERT_EQ(b->SaveToMemory(D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES, &size, nullptr), S_OK);
    std::string memory(size, '?');
    // One byte short is refused, and the buffer must stay all '?' as checked next.
    DWORD tooSmall = size - 1;
    EXPECT_EQ(b->SaveToMemory(D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES, &tooSmall, memory.data()),
              D3DRMERR_BADVALUE);
    EXPECT_EQ(memory, std::string(size, '?'));
    ASSERT_EQ(b->SaveToMemory(D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES, &size, memory.data()), S_OK);
    EXPECT_EQ(b->SaveToMemory(static_cast<D3DRMXOFFORMAT>(3), D3DRMXOFSAVE_ALL, &size, nullptr), D3DRMERR_BADVALUE);
    // Without a size pointer there is no way to report a size, so the call is refused.
    EXPECT_EQ(b->SaveToMemory(D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL, nullptr, nullptr), D3DRMERR_BADVALUE);
    std::ostringstream file;
    file << std::ifstream(path, std::ios::binary).rdbuf();
    // The memory copy matches the file plus one NUL: the size reported counts a terminator the
    // file does not hold.
    EXPECT_EQ(memory, file.str() + '\0');

    std::ifstream in(path);
    std::string line;
    bool meshLine = false;
    while (std::getline(in, line)) {
        EXPECT_LT(line.size(), 256u);
        // The mesh is written under the name set with SetName.
        meshLine = meshLine || line == "Mesh Sq {";
    }
    EXPECT_TRUE(meshLine);

    auto loaded = Builder();
    // Load takes a non-const char*, hence the const_cast.
    ASSERT_EQ(loaded->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), S_OK);
    // The file is removed right after loading, so expectations that fail later do not leave it
    // behind.
    std::remove(path.c_str());
    EXPECT_EQ(loaded->GetVertexCount(), 4);
    EXPECT_EQ(loaded->GetFaceCount(), 2);
    D3DVALUE u, v;
    loaded->GetTextureCoordinates(2, &u, &v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    rm::RefPtr<IDirect3DRMFaceArray> faces;
    loaded->GetFaces(faces.put());
    rm::RefPtr<IDirect3DRMFace> face;
    faces->GetElement(1, face.put());
    // The builder-wide SetColorRGB(0,1,0) reached every face; face 1 reads back green.
    EXPECT_EQ(face->GetColor(), 0xFF00FF00u);
    rm::RefPtr<IDirect3DRMMaterial> m;
    face->GetMaterial(m.put());
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->GetPower(), 7);
    D3DVALUE r, g, bl;
    m->GetSpecular(&r, &g, &bl);
    // Green was given as 0.25 in SetSpecular.
    EXPECT_FLOAT_EQ(g, 0.25f);
}

TEST_F(MeshBuilders, TexturesFromPpmAndBmpFiles)
{
    const std::string ppm = "rm_tex_" + std::to_string(getpid()) + ".ppm";
    {
        std::ofstream out(ppm);
        // Plain-text PPM: two pixels wide, one high, 255 as full scale, red then blue.
        out << "P3\n# two pixels\n2 1\n255\n255 0 0  0 0 255\n";
    }
    rm::RefPtr<IDirect3DRMTexture> texture;
    ASSERT_EQ(rm->LoadTexture(ppm.c_str(), texture.put()), S_OK);
    std::remove(ppm.c_str());
    D3DRMIMAGE* image = texture->GetImage();
    ASSERT_EQ(image->width, 2);
    // Pixel 1, the blue one, comes back as a 32-bit word with alpha in the top byte, the same
    // packing as face colours.
    EXPECT_EQ(static_cast<std::uint32_t*>(image->buffer1)[1], 0xFF0000FFu);

    // A 2x2 BMP, 24 bits, rows stored bottom-up: the top-left pixel is the first of the last row.
    const std::string bmp = "rm_tex_" + std::to_string(getpid()) + ".bmp";
    {
        const unsigned char header[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
                                          2,   0,   0,  0, 1, 0, 24, 0};
        const unsigned char rows[16] = {0, 255, 0, 0, 0, 0, 0, 0,     // bottom row: green, black, padding
                                        255, 255, 255, 0, 0, 255, 0, 0};  // top row: white, red, padding
        std::ofstream out(bmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(rows), sizeof rows);
    }
    ASSERT_EQ(rm->LoadTexture(bmp.c_str(), texture.put()), S_OK);
    std::remove(bmp.c_str());
    auto* pixels = static_cast<std::uint32_t*>(texture->GetImage()->buffer1);
    // Pixels come out top row first, so the top row's white and red lead, followed by green, the
    // first pixel of the bottom row.
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF00FF00u);

    // A missing file is reported as not found.
    EXPECT_EQ(rm->LoadTexture("no_such_picture.ppm", texture.put()), D3DRMERR_FILENOTFOUND);
}

}  // namespace
