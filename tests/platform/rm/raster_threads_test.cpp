// Large batches drawn by several threads, and the pool of threads they run on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/worker_pool.h"
#include "tests/platform/rm/raster_canvas.h"

namespace rm::raster {
namespace {

using namespace testing;

// Sets the pool's thread count for one test and puts it back.
class PoolThreads {
 public:
  explicit PoolThreads(int count) : before_(WorkerPool::shared().threads()) { WorkerPool::shared().setThreads(count); }
  ~PoolThreads() { WorkerPool::shared().setThreads(before_); }

 private:
  int before_;
};

TEST(WorkerPool, EveryItemRunsOnceOnASlotOfItsOwnThread) {
  PoolThreads threads(3);
  for (int items : {1, 2, 7, 1000}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(items));
    std::atomic<bool> slotShared{false};
    WorkerPool::shared().run(items, [&](int item, int slot) {
      runs[static_cast<size_t>(item)].fetch_add(1);
      ASSERT_GE(slot, 0);
      ASSERT_LT(slot, 3);
      // A thread keeps its slot.
      static thread_local int lastSlot = -1;
      if (lastSlot != -1 && lastSlot != slot) slotShared = true;
      lastSlot = slot;
    });
    for (int i = 0; i < items; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "item " << i << " of " << items;
    EXPECT_FALSE(slotShared);
  }
}

// Threads wait awake for a while and then sleep, between loops and for the others to finish: a
// wakeup lost on either side hangs the loop.
TEST(WorkerPool, LoopsRightAfterEachOtherOrAfterTheThreadsSleptAllFinish) {
  PoolThreads threads(3);
  for (int round = 0; round < 400; ++round) {
    std::atomic<int> ran{0};
    const bool slowItem = round % 7 == 0;  // the others finish long before it
    WorkerPool::shared().run(5, [&](int item, int) {
      if (slowItem && item == 4) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++ran;
    });
    ASSERT_EQ(ran.load(), 5) << "round " << round;
    if (round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the threads fall asleep
  }
}

TEST(WorkerPool, ATasksExceptionReachesTheCallerAndThePoolGoesOn) {
  PoolThreads threads(2);
  std::atomic<int> ran{0};
  EXPECT_THROW(WorkerPool::shared().run(100,
                                        [&](int item, int) {
                                          ++ran;
                                          if (item == 40) throw std::runtime_error("item 40");
                                        }),
               std::runtime_error);
  EXPECT_LE(ran.load(), 100);
  std::atomic<int> after{0};
  WorkerPool::shared().run(50, [&](int, int) { ++after; });
  EXPECT_EQ(after.load(), 50);
}

TEST(WorkerPool, ALoopInsideALoopOrInAForkedChildRunsOnItsCaller) {
  PoolThreads threads(2);
  std::atomic<int> inner{0};
  WorkerPool::shared().run(4, [&](int, int) {
    WorkerPool::shared().run(5, [&](int, int slot) {
      EXPECT_EQ(slot, 0);
      ++inner;
    });
  });
  EXPECT_EQ(inner.load(), 20);

  // The pool's threads are not in a forked child: its loops must not wait for them.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int sum = 0;
    WorkerPool::shared().run(10, [&](int item, int) { sum += item; });
    _exit(sum == 45 ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0; waited < 200 && waitpid(child, &status, WNOHANG) == 0; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the forked child's loop hung";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A batch large enough to be split over threads: random triangles of every kind, small and
// large, front and back, crossing the viewport's sides and the front plane, edge-on, with
// missing normals and a few out-of-range indices. Tiny: only triangles of a few pixels, those
// of dense meshes.
struct RandomBatch {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint8_t> edges;

  explicit RandomBatch(unsigned seed, bool tiny = false) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0, 1), spread(-1.6f, 1.6f), small(tiny ? -0.06f : -0.02f, tiny ? 0.06f : 0.02f),
        depth(tiny ? 1.0f : 0.3f, 9);
    for (int t = 0; t < 6000; ++t) {
      const bool big = !tiny && t % 50 == 0;
      const float cx = spread(random), cy = spread(random), z = depth(random);
      const float wide = tiny && t % 3 == 0 ? 2.5f : 1.0f;  // slim triangles, wider than they are tall
      for (int k = 0; k < 3; ++k) {
        const Vec3 p{cx * z / 4 + (big ? spread(random) : small(random) * wide), cy * z / 4 + (big ? spread(random) : small(random) / wide),
                     t % 97 == 0 ? -z : z + small(random)};
        const Vec3 normal = t % 13 == 0 ? Vec3{} : normalize(Vec3{spread(random), spread(random), -1});
        vertices.push_back({p, normal, {unit(random), unit(random)}, {unit(random), unit(random), unit(random)}});
        indices.push_back(t % 401 == 0 && k == 2 ? 1u << 30 : static_cast<uint32_t>(3 * t + k));
      }
      if (t % 211 == 0) vertices.back().position = vertices[vertices.size() - 2].position;  // edge-on
      edges.push_back(static_cast<uint8_t>(t % 8));
    }
  }
  // The same triangles in other colours: drawn again, they win every pixel whose depth they
  // match (a less-or-equal test).
  RandomBatch recoloured() const {
    RandomBatch copy = *this;
    for (Vertex& v : copy.vertices) v.color = {v.color.b, 1 - v.color.r, v.color.g};
    return copy;
  }
  Batch batch() const {
    Batch b;
    b.vertices = vertices.data();
    b.vertexCount = static_cast<uint32_t>(vertices.size());
    b.indices = indices.data();
    b.indexCount = static_cast<uint32_t>(indices.size());
    b.edgeFlags = edges.data();
    return b;
  }
};

struct Picture {
  std::vector<uint32_t> color;
  std::vector<float> depth;
  uint32_t drawn = 0;
  std::vector<std::pair<int, int>> touched, written;  // the regions' extents row by row
};

std::vector<std::pair<int, int>> extents(const BandRegion& region, int rows) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < rows; ++y) {
    auto e = region.extentAt(y);
    out.push_back(e.first < e.second ? e : std::pair<int, int>{0, 0});
  }
  return out;
}

Picture draw(const RasterOptions& options, const Batch& big, const Batch& again, const BandRegion* limit) {
  Canvas canvas(211, 157, 0xFF102030u);
  ViewSetup view = perspectiveView(211, 157);
  view.viewport = {5, 3, 203, 150};
  view.front = 0.5f;
  Quad before(0.2f, 0.1f, 3, 0.6f, {1, 0, 0}), after(-0.4f, -0.2f, 4, 0.5f, {0, 0, 1});
  Renderer r;
  const std::vector<Light> lights = {{LightKind::Directional, {0.8f, 0.8f, 0.8f}, {}, normalize(Vec3{0.3f, -0.4f, 1})}};
  r.begin(canvas.target(), view, Mat4{}, options, {0.2f, 0.2f, 0.2f}, lights);
  ClearRequest clear;
  clear.area.add(view.viewport);
  clear.color = 0xFF000000u;
  r.clearFirst(clear);
  r.limitTo(limit);
  BandRegion written;
  r.draw(before.batch());
  r.draw(big, &written);
  r.draw(again);
  r.draw(after.batch());
  r.finish();
  return {canvas.color, canvas.depth, r.trianglesDrawn(), extents(r.touched(), canvas.height),
          extents(written, canvas.height)};
}

TEST(RasterThreads, AnyNumberOfThreadsDrawsWhatOneDraws) {
  // Pixels, depths, the count of triangles drawn and the regions written and touched are the
  // same whether one thread draws the batch or several share it, band by band; drawn again in
  // other colours, it wins the pixels of equal depth either way.
  const RandomBatch batch(5), recoloured = batch.recoloured();
  BandRegion limit;
  limit.add(PixelRect{30, 20, 120, 90});
  limit.add(PixelRect{60, 100, 190, 140});
  struct Case {
    const char* name;
    ShadeMode shade;
    bool depthTest;
    uint32_t shades;
    const BandRegion* limit;
    CullMode cull = RasterOptions{}.cull;
  };
  const Case cases[] = {{"gouraud", ShadeMode::Gouraud, true, 256, nullptr},
                        {"gouraud, no depth test", ShadeMode::Gouraud, false, 256, nullptr},
                        {"flat, dithered shades", ShadeMode::Flat, true, 16, nullptr},
                        {"phong", ShadeMode::Phong, true, 256, nullptr},
                        {"gouraud within a limit", ShadeMode::Gouraud, true, 256, &limit},
                        {"gouraud, no culling", ShadeMode::Gouraud, true, 256, nullptr, CullMode::None},
                        {"gouraud, other side culled", ShadeMode::Gouraud, true, 256, nullptr, CullMode::Clockwise}};
  for (const Case& c : cases) {
    RasterOptions options;
    options.cull = c.cull;
    options.shade = c.shade;
    options.depthTest = c.depthTest;
    options.shades = c.shades;
    options.dither = c.shades < 256;
    Picture one;
    {
      PoolThreads threads(1);
      one = draw(options, batch.batch(), recoloured.batch(), c.limit);
    }
    EXPECT_GT(one.drawn, 1000u) << c.name;
    for (int count : {2, 5}) {
      PoolThreads threads(count);
      const Picture many = draw(options, batch.batch(), recoloured.batch(), c.limit);
      EXPECT_EQ(many.color, one.color) << c.name << ", threads " << count;
      EXPECT_EQ(many.depth, one.depth) << c.name << ", threads " << count;
      EXPECT_EQ(many.drawn, one.drawn) << c.name << ", threads " << count;
      EXPECT_EQ(many.touched, one.touched) << c.name << ", threads " << count;
      EXPECT_EQ(many.written, one.written) << c.name << ", threads " << count;
    }
  }
}

TEST(RasterThreads, EveryInstructionSetFillsSmallTrianglesAlike) {
  // Triangles of a few pixels are filled pixel by pixel, eight at a time with AVX2 (through
  // AVX-512's masks where the processor has them, the smallest boxes as groups of four) and one
  // at a time without: the same pixels, depths and regions, by one thread or several. A level
  // the processor lacks draws as the widest it has.
  const RandomBatch batch(8, true), recoloured = batch.recoloured();
  BandRegion limit;
  limit.add(PixelRect{30, 20, 120, 90});
  struct Case {
    const char* name;
    bool depthTest;
    uint32_t shades;
    const BandRegion* limit;
  };
  const Case cases[] = {{"depth test", true, 256, nullptr},
                        {"no depth test", false, 256, nullptr},
                        {"dithered shades", true, 16, nullptr},
                        {"within a limit", true, 256, &limit}};
  for (const Case& c : cases) {
    RasterOptions options;
    options.depthTest = c.depthTest;
    options.shades = c.shades;
    options.dither = c.shades < 256;
    for (int count : {1, 2}) {
      PoolThreads threads(count);
      capSimdLevel(SimdLevel::Sse2);
      const Picture one = draw(options, batch.batch(), recoloured.batch(), c.limit);
      EXPECT_GT(one.drawn, 1000u) << c.name;
      for (SimdLevel level : {SimdLevel::Avx2, SimdLevel::Avx512}) {
        capSimdLevel(level);
        const Picture eight = draw(options, batch.batch(), recoloured.batch(), c.limit);
        const int bits = level == SimdLevel::Avx2 ? 256 : 512;
        EXPECT_EQ(eight.color, one.color) << c.name << ", threads " << count << ", " << bits << " bits";
        EXPECT_EQ(eight.depth, one.depth) << c.name << ", threads " << count << ", " << bits << " bits";
        EXPECT_EQ(eight.touched, one.touched) << c.name << ", threads " << count << ", " << bits << " bits";
        EXPECT_EQ(eight.written, one.written) << c.name << ", threads " << count << ", " << bits << " bits";
      }
    }
  }
}

}  // namespace
}  // namespace rm::raster
