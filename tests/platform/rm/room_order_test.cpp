// The 3D library is laid out in rooms, one folder per role, and its includes point down only:
// a file may include files of its own room and of the rooms below it, never of a room above.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rooms of platform/rm, lowest first. This list is the order's one definition.
const std::vector<std::string> kRooms = {
    "interface",  // the public interface: the headers the rest of the project includes
    "base",       // what every implementation builds on: NoThrow, counted interface objects, arrays
    "raster",     // the rasterizer
    "objects",    // the retained-mode objects and the maths they share
    "images",     // picture files and the textures made from them
    "xfile",      // the X-format text reader and writer
    "immediate",  // the immediate-mode device: drivers, render states, execute buffers
    "display",    // the display objects: DirectDraw object, clippers, display modes
    "devices",    // devices, viewports, drawing scenes, device memory
    "factory",    // Direct3DRMCreate and the object that makes every other
};

// Every breach of the order among the C++ files under <root>/platform/rm, one line each as
// "file:line: include" (paths relative to root): an include of a room above the file's own,
// an include of a file in no room, an include written relative to the including file, and
// a file that lies in no room.
std::vector<std::string> OrderBreaches(const fs::path& root, const std::vector<std::string>& rooms)
{
    const auto rank = [&](const std::string& room) -> long {
        const auto it = std::find(rooms.begin(), rooms.end(), room);
        return it == rooms.end() ? -1 : it - rooms.begin();
    };
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]*)[">])");
    static const std::regex libraryPath(R"(^platform/rm/([^/]+)/)");

    std::vector<std::string> breaches;
    const fs::path library = root / "platform" / "rm";
    for (const auto& entry : fs::recursive_directory_iterator(library)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::smatch m;
        const long own = std::regex_search(file, m, libraryPath) ? rank(m[1]) : -1;
        if (own < 0) {
            breaches.push_back(file + ": lies in no room");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include))
                continue;
            const std::string target = m[2];
            const std::string where = file + ":" + std::to_string(number) + ": " + line;
            if (m[1] == "\"" && target.find('/') == std::string::npos) {
                breaches.push_back(where + "  (not written from the repo root)");
            } else if (std::regex_search(target, m, libraryPath)) {
                const long theirs = rank(m[1]);
                if (theirs < 0)
                    breaches.push_back(where + "  (no such room)");
                else if (theirs > own)
                    breaches.push_back(where + "  (" + rooms[theirs] + " lies above " + rooms[own] + ")");
            } else if (target.rfind("platform/rm/", 0) == 0) {
                breaches.push_back(where + "  (in no room)");
            }
        }
    }
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST(RoomOrder, TheLibraryIncludesPointDownOnly)
{
    const fs::path root = ZTARN_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "platform" / "rm" / "interface")) << root;
    // Every room exists, so that a renamed folder cannot leave the order checking nothing.
    for (const std::string& room : kRooms)
        EXPECT_TRUE(fs::is_directory(root / "platform" / "rm" / room)) << room;
    const std::vector<std::string> breaches = OrderBreaches(root, kRooms);
    EXPECT_TRUE(breaches.empty()) << "includes against the room order (lowest first):\n" << Joined(breaches);
}

// The check itself, on a small tree with one breach of every kind beside allowed includes.
TEST(RoomOrder, ReportsEveryKindOfBreachWithItsLine)
{
    const fs::path root = fs::path(::testing::TempDir()) / "room_order_tree";
    fs::remove_all(root);
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("platform/rm/low/a.h",
          "#pragma once\n"
          "#include \"platform/rm/low/b.h\"\n"
          "#include <vector>\n"
          "#include \"platform/sys/hresult.h\"\n"
          "  #  include \"platform/rm/high/c.h\"\n");
    write("platform/rm/high/c.cpp",
          "#include \"platform/rm/low/a.h\"\n"
          "#include \"platform/rm/nowhere/d.h\"\n"
          "#include \"platform/rm/loose.h\"\n"
          "#include \"c.h\"\n"
          "// #include \"platform/rm/top/e.h\" (a comment is no include)\n");
    write("platform/rm/loose.h", "#pragma once\n");
    write("platform/rm/low/notes.txt", "#include \"platform/rm/high/c.h\"\n");

    EXPECT_EQ(OrderBreaches(root, {"low", "high"}),
              (std::vector<std::string>{
                  "platform/rm/high/c.cpp:2: #include \"platform/rm/nowhere/d.h\"  (no such room)",
                  "platform/rm/high/c.cpp:3: #include \"platform/rm/loose.h\"  (in no room)",
                  "platform/rm/high/c.cpp:4: #include \"c.h\"  (not written from the repo root)",
                  "platform/rm/loose.h: lies in no room",
                  "platform/rm/low/a.h:5:   #  include \"platform/rm/high/c.h\"  (high lies above low)",
              }));
    fs::remove_all(root);
}

}  // namespace
