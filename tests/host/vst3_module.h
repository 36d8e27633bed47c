#pragma once

#include <pluginterfaces/base/ipluginbase.h>

namespace veilcast::host
{
// Opens the built module the way a VST3 host on Linux does and hands out its factory; null when
// the module cannot be opened or entered.
class Vst3Module
{
public:
    Vst3Module();
    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    Steinberg::IPluginFactory* factory = nullptr;

private:
    using ModuleExitFunction = bool (*) ();
    void* handle = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    bool entered = false;
};
} // namespace veilcast::host
