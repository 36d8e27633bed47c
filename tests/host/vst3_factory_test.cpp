/*
 * Loads the built plug-in with the dynamic loader and checks what its VST3 factory tells a host,
 * without creating a component. A scoped object opens the module, runs its entry function and
 * fetches the factory, then undoes these steps in its destructor. A step that fails leaves the
 * factory null, which each test rules out before using it.
 */
#include "tests/host/hosted_plugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

namespace
{
using namespace Steinberg;

// Opens the built module the way a VST3 host on Linux does and hands out its factory.
class Vst3Module
{
public:
    Vst3Module()
    {
        // RTLD_NOW makes an unresolved symbol fail here rather than at its first call; RTLD_LOCAL
        // keeps the module's symbols from resolving those of libraries loaded later.
        handle = dlopen (veilcast::host::builtBinary().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        using ModuleEntryFunction = bool (*) (void*);
        using GetFactoryFunction = IPluginFactory* (*) ();
        auto moduleEntry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));
        moduleExit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit"));

        // The exit function has to be found before the entry runs, so a module that was entered
        // can also be left.
        if (moduleEntry != nullptr && getFactory != nullptr && moduleExit != nullptr && moduleEntry (handle))
        {
            entered = true;
            factory = getFactory();
        }
    }

    ~Vst3Module()
    {
        // The order matters: release() runs code inside the module, so it comes before ModuleExit,
        // and dlclose() comes last because it may unmap the code both of them need.
        if (factory != nullptr)
            factory->release();
        if (entered)
            moduleExit();
        if (handle != nullptr)
            dlclose (handle);
    }

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    IPluginFactory* factory = nullptr;

private:
    using ModuleExitFunction = bool (*) ();
    void* handle = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    bool entered = false;
};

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

    IPluginFactory2* factory2 = nullptr;
    // A successful query adds a reference of its own, given back by release() at the end of the
    // test. That must happen while the module is still loaded.
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    ASSERT_NE (factory2, nullptr);

    // Debian's JUCE 7.0.5 lists two classes; the compatibility class came with a later JUCE.
    ASSERT_EQ (factory2->countClasses(), 2);

    const char* expectedCategories[] = { "Audio Module Class", "Component Controller Class" };
    TUID classIds[2] {};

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
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (info.cid) + 12, 4), "vlc2");
        std::memcpy (classIds[index], info.cid, sizeof (TUID));
    }

    // Both IDs end in the same eight bytes, so the difference has to lie in the first eight.
    EXPECT_NE (std::memcmp (classIds[0], classIds[1], sizeof (TUID)), 0);
    factory2->release();
}
} // namespace
