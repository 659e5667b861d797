/*
 * Provides a reverb that voices can feed, built from one OpenAL effect object and one auxiliary
 * effect slot. Create makes both in the current context and settles whether the extended or the
 * standard reverb is used. FindPreset supplies a table entry, Set loads it into the effect and
 * attaches that to the slot, and Route connects a voice to the slot or cuts it off. Preset and
 * routing are independent, so a routed voice stays routed when the preset changes. The context
 * must be current for these calls, the destructor included.
 */
#include "platform/engine/audio/AudioReverb.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>
#include <array>
#include <string>

namespace engine
{

struct AudioReverb::Preset
{
    // Views a string literal in kPresets, so the views that PresetNames returns stay valid for the
    // whole run.
    std::string_view name;
    // The extended property set; a standard reverb uses just part of it.
    EFXEAXREVERBPROPERTIES properties;
};

namespace
{
// The library's general presets, named as a player or a level designer would write them.
const std::array kPresets{
    AudioReverb::Preset{"Generic", EFX_REVERB_PRESET_GENERIC},
    AudioReverb::Preset{"PaddedCell", EFX_REVERB_PRESET_PADDEDCELL},
    AudioReverb::Preset{"Room", EFX_REVERB_PRESET_ROOM},
    AudioReverb::Preset{"Bathroom", EFX_REVERB_PRESET_BATHROOM},
    AudioReverb::Preset{"LivingRoom", EFX_REVERB_PRESET_LIVINGROOM},
    AudioReverb::Preset{"StoneRoom", EFX_REVERB_PRESET_STONEROOM},
    AudioReverb::Preset{"Auditorium", EFX_REVERB_PRESET_AUDITORIUM},
    AudioReverb::Preset{"ConcertHall", EFX_REVERB_PRESET_CONCERTHALL},
    AudioReverb::Preset{"Cave", EFX_REVERB_PRESET_CAVE},
    AudioReverb::Preset{"Arena", EFX_REVERB_PRESET_ARENA},
    AudioReverb::Preset{"Hangar", EFX_REVERB_PRESET_HANGAR},
    AudioReverb::Preset{"CarpetedHallway", EFX_REVERB_PRESET_CARPETEDHALLWAY},
    AudioReverb::Preset{"Hallway", EFX_REVERB_PRESET_HALLWAY},
    AudioReverb::Preset{"StoneCorridor", EFX_REVERB_PRESET_STONECORRIDOR},
    AudioReverb::Preset{"Alley", EFX_REVERB_PRESET_ALLEY},
    AudioReverb::Preset{"Forest", EFX_REVERB_PRESET_FOREST},
    AudioReverb::Preset{"City", EFX_REVERB_PRESET_CITY},
    AudioReverb::Preset{"Mountains", EFX_REVERB_PRESET_MOUNTAINS},
    AudioReverb::Preset{"Quarry", EFX_REVERB_PRESET_QUARRY},
    AudioReverb::Preset{"Plain", EFX_REVERB_PRESET_PLAIN},
    AudioReverb::Preset{"ParkingLot", EFX_REVERB_PRESET_PARKINGLOT},
    AudioReverb::Preset{"SewerPipe", EFX_REVERB_PRESET_SEWERPIPE},
    AudioReverb::Preset{"Underwater", EFX_REVERB_PRESET_UNDERWATER},
    AudioReverb::Preset{"Drugged", EFX_REVERB_PRESET_DRUGGED},
    AudioReverb::Preset{"Dizzy", EFX_REVERB_PRESET_DIZZY},
    AudioReverb::Preset{"Psychotic", EFX_REVERB_PRESET_PSYCHOTIC},
};

// The effect functions are an extension: looked up from the library once.
struct EffectFunctions
{
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALEFFECTFV effectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;

    static const EffectFunctions& Get()
    {
        // Filled on the first call and shared by every reverb after that; initialising a local
        // static is thread-safe.
        static const EffectFunctions functions = []
        {
            EffectFunctions f;
            f.genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
            f.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
            f.effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
            f.effectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
            f.effectfv = reinterpret_cast<LPALEFFECTFV>(alGetProcAddress("alEffectfv"));
            f.genSlots =
                reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
            f.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(
                alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
            f.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
            return f;
        }();
        return functions;
    }
    // The other methods call these pointers without checking them, so Create refuses to make a
    // reverb unless all are present.
    bool Complete() const
    {
        return genEffects && deleteEffects && effecti && effectf && effectfv && genSlots && deleteSlots &&
               sloti;
    }
};

// Writes the preset into the effect object only; the slot keeps its earlier copy until Set
// attaches the effect again. The effect must already have the extended type, because the library
// rejects these properties for another type.
void LoadEax(const EffectFunctions& f, ALuint effect, const EFXEAXREVERBPROPERTIES& p)
{
    f.effectf(effect, AL_EAXREVERB_DENSITY, p.flDensity);
    f.effectf(effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
    f.effectf(effect, AL_EAXREVERB_GAIN, p.flGain);
    f.effectf(effect, AL_EAXREVERB_GAINHF, p.flGainHF);
    f.effectf(effect, AL_EAXREVERB_GAINLF, p.flGainLF);
    f.effectf(effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
    f.effectf(effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    f.effectf(effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
    f.effectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    f.effectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    // Pan is a vector of three floats, hence the array call here and for the late reverb below.
    f.effectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
    f.effectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    f.effectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    f.effectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
    f.effectf(effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
    f.effectf(effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
    f.effectf(effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
    f.effectf(effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
    f.effectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    f.effectf(effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
    f.effectf(effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
    f.effectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    // The limit is an on/off integer, so it needs the integer call.
    f.effecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

// The standard reverb takes the subset of the extended properties it knows.
void LoadStandard(const EffectFunctions& f, ALuint effect, const EFXEAXREVERBPROPERTIES& p)
{
    // Low-frequency gain and decay, both pans, echo, modulation and the reference frequencies have
    // no standard counterpart and are dropped, so a preset can sound plainer here than in the
    // extended reverb.
    f.effectf(effect, AL_REVERB_DENSITY, p.flDensity);
    f.effectf(effect, AL_REVERB_DIFFUSION, p.flDiffusion);
    f.effectf(effect, AL_REVERB_GAIN, p.flGain);
    f.effectf(effect, AL_REVERB_GAINHF, p.flGainHF);
    f.effectf(effect, AL_REVERB_DECAY_TIME, p.flDecayTime);
    f.effectf(effect, AL_REVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    f.effectf(effect, AL_REVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    f.effectf(effect, AL_REVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    f.effectf(effect, AL_REVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    f.effectf(effect, AL_REVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    f.effectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    f.effectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    f.effecti(effect, AL_REVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}
} // namespace

// Compares exactly, so "cave" does not find "Cave". The result points into the static table and
// needs no freeing; null for an unknown name would make Set turn the reverb off.
const AudioReverb::Preset* AudioReverb::FindPreset(std::string_view name)
{
    for (const Preset& preset : kPresets)
        if (preset.name == name)
            return &preset;
    return nullptr;
}

std::vector<std::string_view> AudioReverb::PresetNames()
{
    std::vector<std::string_view> names;
    // Names come in table order, not sorted.
    for (const Preset& preset : kPresets)
        names.push_back(preset.name);
    return names;
}

// Returns null when no context is current, the device lacks the effects extension, or a function
// or object cannot be had. A new reverb has no effect attached, so it adds nothing until Set is
// given a preset.
std::unique_ptr<AudioReverb> AudioReverb::Create()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    const EffectFunctions& f = EffectFunctions::Get();
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_EFX") || !f.Complete())
        return nullptr;
    std::unique_ptr<AudioReverb> reverb(new AudioReverb());
    // Discards an error left by earlier calls, which the check below would otherwise take for a
    // failure to create the objects.
    alGetError();
    f.genEffects(1, &reverb->m_effect);
    f.genSlots(1, &reverb->m_slot);
    // One check covers both calls. On failure the destructor deletes whichever name is nonzero.
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    // Support for the extended reverb is found by trying: the library raises an error for a type
    // it lacks. Reading that error also clears it, so it does not leak into a later check.
    f.effecti(reverb->m_effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    reverb->m_eax = alGetError() == AL_NO_ERROR;
    // The type has to be settled before properties are loaded, since setting it resets them to
    // defaults.
    if (!reverb->m_eax)
        f.effecti(reverb->m_effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    return reverb;
}

// The library refuses to delete a slot that a source still feeds, so voices must be routed away or
// deleted first.
AudioReverb::~AudioReverb()
{
    const EffectFunctions& f = EffectFunctions::Get();
    if (m_slot)
    {
        // Empties the slot before it is deleted, so that it no longer uses the effect.
        f.sloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        f.deleteSlots(1, &m_slot);
    }
    if (m_effect)
        f.deleteEffects(1, &m_effect);
}

void AudioReverb::Set(const Preset* preset)
{
    const EffectFunctions& f = EffectFunctions::Get();
    if (!preset)
    {
        // The slot itself survives, so voices routed to it need no new Route when a preset comes
        // back.
        f.sloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return;
    }
    // The loader must match the type chosen in Create, as the two sets of property names are not
    // interchangeable.
    if (m_eax)
        LoadEax(f, m_effect, preset->properties);
    else
        LoadStandard(f, m_effect, preset->properties);
    // The slot copies the effect's properties when the effect is attached.
    f.sloti(m_slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_effect));
}

// Sets only auxiliary send 0, without a filter; the voice's direct sound is not changed. Passing
// false disconnects the send, which is how a voice lets go of the slot before the reverb is
// destroyed.
void AudioReverb::Route(std::uint32_t voice, bool wet)
{
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, wet ? static_cast<ALint>(m_slot) : AL_EFFECTSLOT_NULL, 0,
               AL_FILTER_NULL);
}

} // namespace engine
