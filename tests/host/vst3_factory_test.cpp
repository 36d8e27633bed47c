/*
 * Checks what the built module's factory tells a host before any plug-in instance is created: the
 * vendor record, then the two classes with their texts, flags and IDs. Each test opens a module of
 * its own and stops at once when that yields no factory.
 */
#include "tests/host/vst3_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using namespace Steinberg;
using veilcast::host::Vst3Module;

TEST (Vst3Factory, NamesTheVendor)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Zentrove");
    EXPECT_STREQ (info.url, "https://www.zentrove.com");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16); // class information is also offered in UTF-16
}

TEST (Vst3Factory, ListsTheAudioModuleAndItsController)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    // The query adds a reference, which the release() at the end of the test gives back; the
    // module's destructor releases only the one it holds itself.
    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    ASSERT_NE (factory2, nullptr);

    // Debian's JUCE 7.0.5 lists two classes; the compatibility class came with a later JUCE.
    ASSERT_EQ (factory2->countClasses(), 2);

    const char* expectedCategories[] = { "Audio Module Class", "Component Controller Class" };
    TUID classIds[2] {};

    // Order counts here: the audio module must be at index 0 and its controller at index 1.
    for (int32 index = 0; index < 2; ++index)
    {
        SCOPED_TRACE (expectedCategories[index]);
        PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);
        EXPECT_STREQ (info.category, expectedCategories[index]);
        EXPECT_STREQ (info.name, "Veilcast v2");
        EXPECT_STREQ (info.subCategories, "Fx|Delay");
        EXPECT_STREQ (info.vendor, "Zentrove");
        EXPECT_STREQ (info.version, "2.0.3");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

        // The class ID ends with the manufacturer code and the plug-in code.
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (info.cid) + 8, 4), "ZTRV");
        // A class ID has 16 bytes, so offsets 8 and 12 are its last two groups of four.
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (info.cid) + 12, 4), "vlc2");
        std::memcpy (classIds[index], info.cid, sizeof (TUID));
    }

    // The last eight bytes are the same in both IDs, so the difference must lie in the first
    // eight.
    EXPECT_NE (std::memcmp (classIds[0], classIds[1], sizeof (TUID)), 0);
    factory2->release();
}
} // namespace
