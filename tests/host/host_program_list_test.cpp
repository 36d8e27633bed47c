#include "tests/host/raw_vst3_plugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstunits.h>

#include <juce_core/juce_core.h>

namespace
{
using namespace Steinberg;
using veilcast::host::RawVst3Plugin;
using veilcast::host::textOf;
using veilcast::host::Vst3Module;

// What a host reads to show the plug-in's programs: the root unit's program list through the
// edit controller's unit information, with the one program and its name.
TEST (HostedProgramList, TheControllerListsOneProgramNamedDefault)
{
    Vst3Module module;
    RawVst3Plugin plugin (module);
    ASSERT_TRUE (plugin.isOpen());

    void* queried = nullptr;
    ASSERT_EQ (plugin.controller().queryInterface (Vst::IUnitInfo::iid, &queried), kResultOk);
    auto* units = static_cast<Vst::IUnitInfo*> (queried);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), kResultTrue);
    EXPECT_EQ (textOf (name), "Default");

    ASSERT_GE (units->getUnitCount(), 1);
    Vst::UnitInfo root {};
    ASSERT_EQ (units->getUnitInfo (0, root), kResultTrue);
    EXPECT_EQ (root.id, Vst::kRootUnitId);
    EXPECT_EQ (root.programListId, list.id);
    units->release();

    // JUCE offers a program-change parameter only for more than one program, so with one the
    // host has no program parameter whose text could differ from the list.
    const auto parameterCount = plugin.controller().getParameterCount();
    ASSERT_GT (parameterCount, 0);
    for (int32 index = 0; index < parameterCount; ++index)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller().getParameterInfo (index, info), kResultTrue);
        EXPECT_EQ (info.flags & Vst::ParameterInfo::kIsProgramChange, 0) << textOf (info.title);
    }
}
} // namespace
