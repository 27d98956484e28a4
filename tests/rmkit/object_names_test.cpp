/*
 * Checks the name helpers on real library objects and on fakes whose queries throw. ObjectName and
 * ObjectClassName return pointers into two separate buffers, each overwritten by its own next
 * call, and cut names to 255 characters; WholeObjectName returns the full name as a string. An
 * ordinary exception from the object gives null, while out of memory passes on to the caller.
 */
#include "rmkit/object_names.h"

#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"
#include "throwing_object.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

TEST(ObjectNames, NamesAndClassNamesInTheirOwnBuffers)
{
    rm::RefPtr<IDirect3DRM> rm;
    ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
    rm::RefPtr<IDirect3DRMFrame> frame;
    rm->CreateFrame(nullptr, frame.put());
    rm::RefPtr<IDirect3DRMMeshBuilder> builder;
    rm->CreateMeshBuilder(builder.put());

    EXPECT_STREQ(ObjectName(nullptr), "");
    EXPECT_STREQ(ObjectClassName(nullptr), "");
    const char* unnamed = ObjectName(frame.get());
    EXPECT_STREQ(unnamed, "");
    // Same pointer for two objects, since both calls return the one buffer.
    EXPECT_EQ(ObjectName(builder.get()), unnamed);  // one buffer, overwritten by each call

    frame->SetName("LefPort");
    EXPECT_STREQ(ObjectName(frame.get()), "LefPort");
    EXPECT_STREQ(ObjectClassName(frame.get()), "Frame");
    EXPECT_STREQ(ObjectClassName(builder.get()), "Builder");
    EXPECT_STREQ(ObjectName(frame.get()), "LefPort");  // the class-name call has a buffer of its own
}

// A name that did not fit the buffer once left it as it was: the caller got the name of the
// object asked before.
TEST(ObjectNames, ANameLongerThanTheBufferIsCutNeverAnotherObjects)
{
    rm::RefPtr<IDirect3DRM> rm;
    ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
    rm::RefPtr<IDirect3DRMFrame> before, named;
    rm->CreateFrame(nullptr, before.put());
    rm->CreateFrame(nullptr, named.put());
    before->SetName("Before");
    // The lengths sit around the 255-character limit, and each name ends in 'y', so a cut shows as
    // a missing 'y'.
    for (const std::size_t length : {254u, 255u, 256u, 300u, 5000u}) {
        const std::string name = std::string(length - 1, 'x') + 'y';
        named->SetName(name.c_str());
        EXPECT_STREQ(ObjectName(before.get()), "Before");
        // e.g. 256 characters give 255 'x's: the 'y' is the part cut.
        EXPECT_EQ(ObjectName(named.get()), name.substr(0, 255)) << length << " characters";
        EXPECT_EQ(WholeObjectName(named.get()), name) << length << " characters";
    }
    EXPECT_EQ(WholeObjectName(before.get()), "Before");
    EXPECT_EQ(WholeObjectName(nullptr), "");
}

TEST(ObjectNames, AQueryThatThrowsGivesNullButRunningOutOfMemoryPassesOn)
{
    rmkit_test::ThrowingObject failing([] { throw std::runtime_error("query failed"); });
    // Null, not an empty string, so the caller can tell a failed query from an unnamed object.
    EXPECT_EQ(ObjectName(&failing), nullptr);
    EXPECT_EQ(ObjectClassName(&failing), nullptr);
    rmkit_test::ThrowingObject exhausted([] { throw std::bad_alloc(); });
    EXPECT_THROW(ObjectName(&exhausted), std::bad_alloc);
    EXPECT_THROW(ObjectClassName(&exhausted), std::bad_alloc);
    EXPECT_THROW(WholeObjectName(&exhausted), std::bad_alloc);
}

}  // namespace
