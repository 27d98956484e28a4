/*
 * Draws a GeneratedModel with OSMesa so that its pictures and frame times can be set beside the
 * project's renderer. Start makes a BGRA context over a buffer the Context owns, resolves each
 * OpenGL function it calls through OSMesaGetProcAddress, uploads the model into three buffer
 * objects, and sets projection, culling, lighting and clear colour once. DrawFrame then only loads
 * the eye's view matrix, places the light, clears, draws and copies the buffer into picture_.
 * context_ is set only when Start succeeds, and DrawFrame and RendererName need that. Without
 * OSMesa the class compiles to stubs that report why and draw nothing.
 */
#include "bench/osmesa_renderer.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(ZTARN_HAVE_OSMESA)
#define GL_GLEXT_PROTOTYPES 1  // declarations only, for the types of the functions taken below
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#endif

namespace bench {

#if defined(ZTARN_HAVE_OSMESA)

// OpenGL's functions are taken from OSMesa itself: the program also links the desktop's OpenGL
// dispatch library, whose functions of the same names would go to no context.
#define ZTARN_GL_FUNCTIONS(X)                                                                           \
    X(glGenBuffers) X(glBindBuffer) X(glBufferData) X(glDeleteBuffers) X(glEnableClientState)            \
    X(glVertexPointer) X(glNormalPointer) X(glViewport) X(glMatrixMode) X(glLoadIdentity)                \
    X(glLoadMatrixf) X(glFrustum) X(glEnable) X(glDepthFunc) X(glCullFace) X(glFrontFace) X(glShadeModel)               \
    X(glLightModelfv) X(glLightfv) X(glMaterialfv) X(glClearColor) X(glClearDepth) X(glClear)            \
    X(glDrawElements) X(glFinish) X(glGetString)

struct OsMesaRenderer::Context {
    OSMesaContext gl = nullptr;
    std::vector<std::uint32_t> buffer;  // what OSMesa draws into
    GLuint buffers[3] = {};             // positions, normals, indexes
    GLsizei indexCount = 0;
    SceneLook look;
// Each pointer has the exact type of the declared function, which is what the prototypes above
// provide.
#define ZTARN_GL_MEMBER(fn) decltype(&::fn) fn = nullptr;
    ZTARN_GL_FUNCTIONS(ZTARN_GL_MEMBER)
#undef ZTARN_GL_MEMBER
    bool Resolve()
    {
        // Every name is looked up even after one fails; the result is true only when none came
        // back null.
        bool all = true;
#define ZTARN_GL_RESOLVE(fn)                                            \
    fn = reinterpret_cast<decltype(&::fn)>(OSMesaGetProcAddress(#fn));  \
    all = all && fn;
        ZTARN_GL_FUNCTIONS(ZTARN_GL_RESOLVE)
#undef ZTARN_GL_RESOLVE
        return all;
    }
    ~Context()
    {
        if (gl) {
            // Resolve may have failed before finding this pointer; the context itself is destroyed
            // either way, also after a failed OSMesaMakeCurrent.
            if (glDeleteBuffers)
                glDeleteBuffers(3, buffers);
            OSMesaDestroyContext(gl);
        }
    }
};

bool OsMesaRenderer::Available(std::string*) { return true; }

OsMesaRenderer::OsMesaRenderer() = default;
OsMesaRenderer::~OsMesaRenderer() = default;

bool OsMesaRenderer::Start(const GeneratedModel& model, const SceneLook& look, std::string* why)
{
    auto c = std::make_unique<Context>();
    c->look = look;
    // 24 depth bits, no stencil or accumulation buffer, no shared context; on a little-endian
    // processor the BGRA bytes read as one 0xAARRGGBB word.
    c->gl = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (!c->gl) {
        *why = "OSMesa made no context";
        // Returning drops c, whose destructor frees what was made so far.
        return false;
    }
    // One 32-bit word per pixel matches four GL_UNSIGNED_BYTE channels of BGRA.
    c->buffer.resize(static_cast<std::size_t>(look.kWidth) * look.kHeight);
    if (!OSMesaMakeCurrent(c->gl, c->buffer.data(), GL_UNSIGNED_BYTE, look.kWidth, look.kHeight)) {
        *why = "OSMesa could not draw into the buffer";
        return false;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 0);  // rows top first, like the device's
    if (!c->Resolve()) {
        *why = "OSMesa lacks an OpenGL function this benchmark uses";
        return false;
    }
    // The model stays on the renderer's side, as a device keeps a loaded mesh.
    c->glGenBuffers(3, c->buffers);
    c->glBindBuffer(GL_ARRAY_BUFFER, c->buffers[0]);
    // Vec3f is three floats, so the arrays are read below as tightly packed with stride 0.
    c->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.positions.size() * sizeof(Vec3f)),
                  model.positions.data(), GL_STATIC_DRAW);
    c->glBindBuffer(GL_ARRAY_BUFFER, c->buffers[1]);
    c->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.normals.size() * sizeof(Vec3f)),
                  model.normals.data(), GL_STATIC_DRAW);
    c->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c->buffers[2]);
    c->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.triangles.size() * sizeof(std::uint32_t)),
                  model.triangles.data(), GL_STATIC_DRAW);
    // A count of indexes, three per triangle, as glDrawElements takes it.
    c->indexCount = static_cast<GLsizei>(model.triangles.size());
    // The pointer calls record whichever buffer is bound at that moment, so each array is rebound
    // before its pointer is set; the element buffer stays bound for glDrawElements.
    c->glBindBuffer(GL_ARRAY_BUFFER, c->buffers[0]);
    c->glEnableClientState(GL_VERTEX_ARRAY);
    c->glVertexPointer(3, GL_FLOAT, 0, nullptr);
    c->glBindBuffer(GL_ARRAY_BUFFER, c->buffers[1]);
    c->glEnableClientState(GL_NORMAL_ARRAY);
    c->glNormalPointer(GL_FLOAT, 0, nullptr);

    c->glViewport(0, 0, look.kWidth, look.kHeight);
    c->glMatrixMode(GL_PROJECTION);
    c->glLoadIdentity();
    // The same front and back planes, and the same half-sizes of the view plane at the front
    // distance, as MemoryDevice::MakeViewport gives the device's viewport.
    c->glFrustum(-look.kHalfWidth, look.kHalfWidth, -look.kHalfHeight, look.kHalfHeight, look.kFront, look.kBack);
    c->glEnable(GL_DEPTH_TEST);
    c->glDepthFunc(GL_LEQUAL);
    // Mirroring z into OpenGL's eye space leaves x and y on the screen as they are, so fronts stay
    // clockwise on the screen.
    c->glFrontFace(GL_CW);
    c->glEnable(GL_CULL_FACE);
    c->glCullFace(GL_BACK);
    c->glShadeModel(GL_SMOOTH);
    c->glEnable(GL_LIGHTING);
    c->glEnable(GL_LIGHT0);
    const GLfloat ambient[4] = {look.ambient, look.ambient, look.ambient, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    const GLfloat light[4] = {look.directional, look.directional, look.directional, 1};
    c->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Ambient comes only from the light model's global term and light 0 adds only diffuse;
    // specular and emission are off, leaving ambient plus diffuse.
    c->glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    c->glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    c->glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    const GLfloat surface[4] = {look.color.x, look.color.y, look.color.z, 1};
    c->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, surface);
    c->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    c->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    const std::uint32_t bg = look.background;
    // Red, green and blue from bits 16, 8 and 0 of 0xAARRGGBB; alpha is 1 whatever the
    // background's.
    c->glClearColor(((bg >> 16) & 255) / 255.0f, ((bg >> 8) & 255) / 255.0f, (bg & 255) / 255.0f, 1);
    c->glClearDepth(1);
    // Sized only on success, so after a failed Start Picture() stays empty.
    picture_.resize(c->buffer.size());
    context_ = std::move(c);
    return true;
}

void OsMesaRenderer::DrawFrame(const Eye& eye)
{
    Context& c = *context_;
    // World to the eye's left-handed axes (right, up, forward), then forward negated: OpenGL's
    // eye looks along -z.
    const Vec3f f = eye.forward, u = eye.up;
    // With the orbit's frame 0 eye this gives r = (1, 0, 0), x to the right.
    const Vec3f r{u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};  // up x forward
    const Vec3f p = eye.position;
    auto dot = [](Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // The matrix's rows are r, u and -f; the last column moves the eye to the origin, with +dot(f,
    // p) because of the negated row.
    const GLfloat view[16] = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0,
                              -dot(r, p), -dot(u, p), dot(f, p), 1};  // column-major
    c.glMatrixMode(GL_MODELVIEW);
    c.glLoadMatrixf(view);
    // A directional light is given by the direction towards it, in world space.
    const Vec3f d = c.look.lightDirection;
    const GLfloat towards[4] = {-d.x, -d.y, -d.z, 0};
    // OpenGL transforms a light position by the modelview current when it is set, so this has to
    // follow glLoadMatrixf; w = 0 makes the light directional.
    c.glLightfv(GL_LIGHT0, GL_POSITION, towards);
    c.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    c.glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    // Waits for llvmpipe to finish drawing before the buffer is copied.
    c.glFinish();
    std::memcpy(picture_.data(), c.buffer.data(), picture_.size() * sizeof(std::uint32_t));
}

std::string OsMesaRenderer::RendererName() const
{
    const auto* name = reinterpret_cast<const char*>(context_->glGetString(GL_RENDERER));
    // glGetString can return null; the name is then empty.
    return name ? name : "";
}

#else

struct OsMesaRenderer::Context {};

bool OsMesaRenderer::Available(std::string* why)
{
    *why = "built without OSMesa (install libosmesa6-dev and configure again)";
    // why must point to a string here, since it is written unconditionally.
    return false;
}

OsMesaRenderer::OsMesaRenderer() = default;
OsMesaRenderer::~OsMesaRenderer() = default;
// Fails with the same reason Available gives.
bool OsMesaRenderer::Start(const GeneratedModel&, const SceneLook&, std::string* why) { return Available(why); }
void OsMesaRenderer::DrawFrame(const Eye&) {}
std::string OsMesaRenderer::RendererName() const { return ""; }

#endif

int OsMesaRenderer::RasterThreads()
{
    // A non-numeric value yields 0; hardware_concurrency can also return 0 when the count is
    // unknown.
    if (const char* set = std::getenv("LP_NUM_THREADS"))
        return std::atoi(set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace bench
