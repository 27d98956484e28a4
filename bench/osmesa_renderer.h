#pragma once
// Mesa's off-screen software renderer (llvmpipe through OSMesa) drawing a GeneratedModel as the
// project's renderer draws it: Gouraud shading, one directional and one ambient light, depth
// test, back faces culled, into a SceneLook-sized picture. Built only where the OSMesa
// development files are found; elsewhere Available() says why not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_model.h"

namespace bench {

class OsMesaRenderer {
public:
    // Whether this build has OSMesa; when not, why.
    static bool Available(std::string* why);

    OsMesaRenderer();
    ~OsMesaRenderer();
    // Makes the context and uploads the model into buffer objects; false with a reason.
    bool Start(const GeneratedModel& model, const SceneLook& look, std::string* why);
    // One whole frame: clear, draw, wait for the drawing to end, copy the picture out (rows top
    // first, 0xAARRGGBB, as a window would receive it).
    void DrawFrame(const Eye& eye);
    const std::vector<std::uint32_t>& Picture() const { return picture_; }
    // The threads llvmpipe rasterizes with (LP_NUM_THREADS, else one per processor).
    static int RasterThreads();
    std::string RendererName() const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
    std::vector<std::uint32_t> picture_;
};

}  // namespace bench
