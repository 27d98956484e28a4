// What the loader tells of a text it refused (line and reason), and its watcher, which sees
// the load advance and may stop it.
#include "platform/rm/interface/load_report.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rm::RefPtr;

// The descriptor points straight into the string's own bytes, so the string must stay alive until
// Load returns; the const_cast is needed only because the descriptor's field is a non-const
// pointer.
HRESULT LoadText(IDirect3DRMFrame* frame, const std::string& text)
{
    D3DRMLOADMEMORY memory;
    memory.lpMemory = const_cast<char*>(text.data());
    memory.dSize = static_cast<DWORD>(text.size());
    return frame->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
}

int ChildCount(IDirect3DRMFrame* frame)
{
    RefPtr<IDirect3DRMFrameArray> children;
    frame->GetChildren(children.put());
    // Gives -1 when GetChildren left no array, so a failed query is told apart from a frame that
    // truly has zero children.
    return children ? static_cast<int>(children->GetSize()) : -1;
}

// Frames enough that parsing them takes several watcher calls.
std::string ManyFrames(int count)
{
    // The header is 16 characters; the progress test expects the watcher's total to be the text
    // size minus these 16, so the newline after the header counts as part of the body.
    std::string text = "xof 0302txt 0064\n";
    for (int i = 0; i < count; ++i)
        text += "Frame F" + std::to_string(i)
            + " { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }\n";
    return text;
}

// Records every progress report in order: Done keeps each done value and Total the last total
// seen; Call reads the Watch back from the void* argument given at registration.
struct Watch {
    std::vector<std::size_t> Done;
    std::size_t Total = 0;
    std::size_t StopAfter = SIZE_MAX; // calls answered true
    static bool Call(std::size_t done, std::size_t total, void* arg)
    {
        auto* watch = static_cast<Watch*>(arg);
        watch->Done.push_back(done);
        watch->Total = total;
        // Answers true while the number of calls so far is at most StopAfter: with StopAfter = 1
        // the first call answers true and the second false; the default SIZE_MAX never answers
        // false.
        return watch->Done.size() <= watch->StopAfter;
    }
};

class LoadReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(Direct3DRMCreate(RM.put())));
        ASSERT_TRUE(SUCCEEDED(RM->CreateFrame(nullptr, Root.put())));
    }
    // The watcher is process-wide state set through a free function, so clearing it here keeps a
    // test that stops early from leaving a pointer to its dead local Watch active for later tests.
    void TearDown() override { rm::SetLoadProgressCallback(nullptr, nullptr); }

    RefPtr<IDirect3DRM> RM;
    RefPtr<IDirect3DRMFrame> Root;
};

} // namespace

TEST_F(LoadReport, ARefusedTextLeavesItsLineAndReasonAndTheNextLoadClearsThem)
{
    struct Case {
        const char* Text;
        std::uint32_t Line;
        const char* Reason;
    } cases[] = {
        { "xof 0302zip 0064\n", 1, "not an X-format file" },
        { "xof 0302txt 0064\nFrame A {\n  FrameTransformMatrix { 1,0,0,0, 0,1,0,0,\n 0,0,q }\n}\n", 4,
            "number expected" },
        { "xof 0302txt 0064\nFrame A {\n  {Nowhere}\n}\n", 3, "reference to an unknown object" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LoadText(Root.get(), c.Text), D3DRMERR_BADFILE);
        EXPECT_EQ(rm::LastLoadDiagnostic().line, c.Line);
        EXPECT_EQ(rm::LastLoadDiagnostic().reason, c.Reason);
        // No child after any refused load, so a refused text adds nothing to Root, not even the
        // Frame A that came before the error.
        EXPECT_EQ(ChildCount(Root.get()), 0);
    }
    // A good load must wipe the diagnostic left by the last refused one: line back to 0 and an
    // empty reason.
    EXPECT_EQ(LoadText(Root.get(), "xof 0302txt 0064\nFrame A { }\n"), D3DRM_OK);
    EXPECT_EQ(rm::LastLoadDiagnostic().line, 0u);
    EXPECT_EQ(rm::LastLoadDiagnostic().reason, "");
}

TEST_F(LoadReport, TheWatcherSeesTheLoadAdvanceThroughTheWholeText)
{
    const std::string text = ManyFrames(2000);
    Watch watch;
    rm::SetLoadProgressCallback(&Watch::Call, &watch);
    EXPECT_EQ(LoadText(Root.get(), text), D3DRM_OK);
    EXPECT_EQ(ChildCount(Root.get()), 2000);
    // 2000 frames make the parse long enough for at least three reports, so the strictly
    // increasing check below compares at least two pairs.
    ASSERT_GE(watch.Done.size(), 3u);
    for (std::size_t i = 1; i < watch.Done.size(); ++i)
        EXPECT_GT(watch.Done[i], watch.Done[i - 1]);
    EXPECT_LE(watch.Done.back(), watch.Total);
    EXPECT_EQ(watch.Total, text.size() - 16); // the text after its header
}

TEST_F(LoadReport, AWatcherThatSaysStopEndsTheLoadWithNothingAdded)
{
    Watch watch;
    watch.StopAfter = 1;
    rm::SetLoadProgressCallback(&Watch::Call, &watch);
    EXPECT_EQ(LoadText(Root.get(), ManyFrames(2000)), D3DRMERR_BADFILE);
    // Two calls: the first, answered true, and the second, answered false; a third would mean the
    // loader went on after being told to stop.
    EXPECT_EQ(watch.Done.size(), 2u) << "not asked again once stopped";
    EXPECT_EQ(ChildCount(Root.get()), 0);
    EXPECT_EQ(rm::LastLoadDiagnostic().reason, rm::kLoadCancelledReason);

    // The watcher is removed here rather than left to TearDown so the same text loads once more
    // unwatched; its success shows the earlier refusal came only from the watcher's answer.
    rm::SetLoadProgressCallback(nullptr, nullptr);
    EXPECT_EQ(LoadText(Root.get(), ManyFrames(2000)), D3DRM_OK) << "a removed watcher stops nothing";
}
