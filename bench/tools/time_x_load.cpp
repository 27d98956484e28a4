// Times the library's Load of an X-format file into a new frame, and the scene reader's passes
// for custom records over the same text, once each:
//   ztarn_time_x_load FILE   prints "load <ms> records <ms>"
#include "platform/rm/interface/rm.h"
#include "scene/scene_records.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ztarn_time_x_load FILE\n");
        return 2;
    }
    IDirect3DRM* rm = nullptr;
    IDirect3DRMFrame* frame = nullptr;
    if (FAILED(Direct3DRMCreate(&rm)) || FAILED(rm->CreateFrame(nullptr, &frame)))
        return 1;
    auto start = std::chrono::steady_clock::now();
    if (FAILED(frame->Load(argv[1], nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr))) {
        std::fprintf(stderr, "%s does not load\n", argv[1]);
        return 1;
    }
    const double load = MillisecondsSince(start);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    start = std::chrono::steady_clock::now();
    ReadAdditionalData(text);
    const double records = MillisecondsSince(start);
    std::printf("load %.1f records %.1f\n", load, records);
    frame->Release();
    rm->Release();
    return 0;
}
