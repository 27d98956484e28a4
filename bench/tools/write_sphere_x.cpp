// Writes the generated sphere as an X-format text file, for timing the viewer on a large scene:
//   ztarn_write_sphere_x TRIANGLES FILE
#include "bench/generated_model.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[1]) < 8) {
        std::fprintf(stderr, "usage: ztarn_write_sphere_x TRIANGLES FILE\n");
        return 2;
    }
    const std::string text = bench::ModelXText(bench::MakeSphere(std::atoi(argv[1])));
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
