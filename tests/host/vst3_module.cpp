/*
 * Loads the built shared library, enters it and fetches its factory, then undoes these steps in
 * reverse on destruction.
 */
#include "tests/host/vst3_module.h"

#include "tests/host/hosted_plugin.h"

#include <dlfcn.h>

namespace veilcast::host
{
Vst3Module::Vst3Module()
{
    handle = dlopen (builtBinary().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return;

    using ModuleEntryFunction = bool (*) (void*);
    using GetFactoryFunction = Steinberg::IPluginFactory* (*) ();
    auto moduleEntry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));
    moduleExit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit"));

    // All three functions must be found before ModuleEntry runs, so a module without ModuleExit is
    // not entered.
    if (moduleEntry != nullptr && getFactory != nullptr && moduleExit != nullptr && moduleEntry (handle))
    {
        entered = true;
        factory = getFactory();
    }
}

Vst3Module::~Vst3Module()
{
    // The factory's code lives in the library, so its release comes before ModuleExit and dlclose.
    if (factory != nullptr)
        factory->release();
    if (entered)
        moduleExit();
    if (handle != nullptr)
        dlclose (handle);
}
} // namespace veilcast::host
