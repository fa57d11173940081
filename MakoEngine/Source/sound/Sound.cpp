// The Sound resource, the by-name functions and the channel functions.
#include "sound/Sound.h"

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/MemoryBudget.h"
#include "perf/PerformanceCounterManager.h"
#include "perf/ScopedPerformanceTimer.h"
#include "resources/ResourceInfo.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceMemory.h"
#include "resources/ResourceType.h"
#include "sound/BassErrorText.h"

#include <boost/format.hpp>

#include <utility>

namespace {

Sound::PlayListener& PlayListenerSlot()
{
    // A function-local static created on first use; an empty std::function means no listener is
    // set.
    static Sound::PlayListener listener;
    return listener;
}

// Whether the configuration holds the number 0 for a volume key. Without a
// configuration, or with no number under the key, sounds play.
bool ConfiguredVolumeIsZero(const char* key)
{
    // Without a configuration, sounds play.
    Config* config = Config::GetCurrent();
    if (!config) {
        return false;
    }
    LuaPlus::LuaObject value = config->GetObject(key);
    // Only a number that is exactly 0 silences; a missing key or a non-number does not.
    return value.IsNumber() && value.GetNumber() == 0.0;
}

// Logs a failure of a sample play at level 1: the format's three "%s" are the sound's
// name, then the current error's name and description.
void LogSampleFailure(const char* format, const std::string& name)
{
    // Reads the error of the most recent audio-layer call, so it must come straight after the call
    // that failed.
    int code = BASS_ErrorGetCode();
    LogAtLevel(1, format, name.c_str(), GetBassErrorName(code), GetBassErrorDescription(code));
}

// Throws SoundControlException from a template whose %1% is the handle and %2%, %3% the
// current error's name and description, unless the error is an ended channel's.
void CheckChannelCall(bool ok, const char* format, std::uint32_t handle)
{
    if (ok) {
        return;
    }
    int code = BASS_ErrorGetCode();
    // The audio layer reports an ended channel's handle as invalid; that case is dropped silently
    // instead of throwing.
    if (code == BASS_ERROR_HANDLE) {
        return;
    }
    MAKO_THROW(SoundControlException,
               boost::str(boost::format(format) % handle % GetBassErrorName(code) %
                          GetBassErrorDescription(code)));
}

} // namespace

Sound::Sound(const std::string& name) : m_Name(name)
{
    // With no configuration, or no number under the key, the field's default of 1000 bytes stays.
    Config* config = Config::GetCurrent();
    if (config) {
        LuaPlus::LuaObject range = config->GetObject("soundDoNotPlayAgainRange");
        if (range.IsNumber()) {
            m_DoNotPlayAgainRange = static_cast<float>(range.GetNumber());
        }
    }
}

Sound::~Sound()
{
    // m_DecodedBytes is 0 if HoldDecodedBytes never ran, so nothing is given back for a sound that
    // held nothing.
    MemoryBudget::Give(m_DecodedBytes);
    if (m_CountedBytes != 0) {
        // Only the amount CountMemoryUsage actually added is removed, keeping the "Sound" total
        // balanced.
        AddResourceMemoryUsage(-m_CountedBytes, "Sound");
    }
    // After the device was closed the handles are no longer valid; freeing them then
    // fails harmlessly.
    if (m_Sample) {
        BASS_SampleFree(m_Sample);
    }
    if (m_Stream) {
        BASS_StreamFree(m_Stream);
    }
}

void Sound::CountMemoryUsage()
{
    int bytes = CalcMemoryUsage();
    // Only the difference is added, so calling again after the size changes keeps the total right:
    // counted 1000, now 1500, adds 500.
    AddResourceMemoryUsage(bytes - m_CountedBytes, "Sound");
    m_CountedBytes = bytes;
}

void Sound::HoldDecodedBytes(bool decodedWhole)
{
    long long bytes = 0;
    // A sample's decoded length comes from its info (0 if that query fails); a stream counts only
    // when decoded whole, and an error length counts as 0.
    if (m_Sample) {
        BASS_SAMPLE info = {};
        if (BASS_SampleGetInfo(m_Sample, &info))
            bytes = info.length;
    } else if (m_Stream && decodedWhole) {
        const QWORD length = BASS_ChannelGetLength(m_Stream);
        bytes = length == BASS_QWORD_ERROR ? 0 : static_cast<long long>(length);
    }
    // Taken before it is kept: refused (BudgetExceeded), the sound is let go by its loader.
    if (bytes > m_DecodedBytes)
        MemoryBudget::Take(bytes - m_DecodedBytes, "the sound \"" + m_Name + "\"");
    else
        MemoryBudget::Give(m_DecodedBytes - bytes);
    // Recorded only after Take succeeds. If Take throws, the field keeps its old value and the
    // destructor gives back only what was taken. Example: 0 held, 4000 now, takes 4000; a later
    // 1000 gives back 3000.
    m_DecodedBytes = bytes;
}

long long Sound::ReleasableBytes()
{
    // A stream plays on its own handle; for a sample, only its latest channel is checked.
    const std::uint32_t channel = m_Stream ? m_Stream : m_Channel;
    // Playing, paused or any other state except stopped counts as in use and reports nothing
    // releasable.
    if (channel != 0 && BASS_ChannelIsActive(channel) != BASS_ACTIVE_STOPPED)
        return 0;
    return CalcMemoryUsage();
}

int Sound::CalcMemoryUsage()
{
    // A sample, or a stream decoded whole, reports its decoded bytes. A stream decoding as it
    // plays reports the copy of the file it reads.
    if (m_DecodedBytes > 0 || !m_Stream)
        return static_cast<int>(m_DecodedBytes);
    return static_cast<int>(m_StreamFileBytes);
}

std::uint32_t Sound::PlaySound(bool loop)
{
    return m_Stream ? PlayStream(loop) : PlaySample(loop);
}

std::uint32_t Sound::PlayStream(bool loop)
{
    // A stopped stream is rewound to 0 so it plays from the start; a paused or playing one resumes
    // where it is.
    std::uint32_t state = BASS_ChannelIsActive(m_Stream);
    if (state == BASS_ACTIVE_STOPPED) {
        BASS_ChannelSetPosition(m_Stream, 0);
    } else if (state > BASS_ACTIVE_PAUSED) {
        MAKO_ASSERT_MSG(
            false, boost::str(boost::format("Unknown return value from BASS_ChannelIsActive: %1%") %
                              state));
    }
    // This runs after the rewind, so a stopped stream is rewound even while the music volume keeps
    // it from playing.
    if (ConfiguredVolumeIsZero("music_volume")) {
        return 0;
    }
    // The loop flag is decided by every play, so a stream once looped can play once again.
    if (!BASS_ChannelSetFlags(m_Stream, loop ? BASS_SAMPLE_LOOP : 0)) {
        int code = BASS_ErrorGetCode();
        MAKO_THROW(SoundControlException,
                   boost::str(boost::format("Couldn't BASS_ChannelSetFlags stream, name=%1%, "
                                            "handle=%2%, %3%, %4%") %
                              m_Name % m_Stream % GetBassErrorName(code) %
                              GetBassErrorDescription(code)));
    }
    // false asks the channel not to restart, so a paused stream continues from its position.
    if (!BASS_ChannelPlay(m_Stream, false)) {
        int code = BASS_ErrorGetCode();
        MAKO_THROW(
            SoundControlException,
            boost::str(boost::format("Couldn't play stream, name=%1%, handle=%2%, %3%, %4%") %
                       m_Name % m_Stream % GetBassErrorName(code) % GetBassErrorDescription(code)));
    }
    return m_Stream;
}

bool Sound::IsRepeatTooSoon()
{
    // With no channel yet, or one that has finished, a new play is always allowed.
    if (m_Channel == 0 || BASS_ChannelIsActive(m_Channel) != BASS_ACTIVE_PLAYING) {
        LogAtLevel(3, "%s:NOT PLAYING YET\n", m_Name.c_str());
        return false;
    }
    LogAtLevel(3, "%s:ISPLAYING\n", m_Name.c_str());
    QWORD position = BASS_ChannelGetPosition(m_Channel);
    if (position == BASS_QWORD_ERROR) {
        LogSampleFailure("Couldn't get position of  sound: %s, %s, %s\n", m_Name);
    }
    // The position is in bytes, so with the default window of 1000, a channel at byte 400 blocks a
    // repeat and one at byte 1200 does not.
    if (static_cast<double>(position) < m_DoNotPlayAgainRange) {
        LogAtLevel(3, "%s:REPEAT NOTPLAYED\n", m_Name.c_str());
        return true;
    }
    return false;
}

std::uint32_t Sound::PlaySample(bool loop)
{
    // Checked before any channel is taken, so a muted effect costs nothing and returns 0.
    if (ConfiguredVolumeIsZero("sfx_volume")) {
        return 0;
    }
    LogAtLevel(3, "%s:CHECKING\n", m_Name.c_str());
    // Returning the existing channel stops rapid repeats of the same effect from stacking.
    if (IsRepeatTooSoon()) {
        return m_Channel;
    }
    ScopedPerformanceTimer timer("Sound");
    // m_Channel is overwritten even on failure; it becomes 0, so IsPlaying and the repeat check
    // see no channel.
    m_Channel = BASS_SampleGetChannel(m_Sample, false);
    if (m_Channel == 0) {
        // Running out of channels is expected under load and is not logged; the play still gives
        // 0.
        if (BASS_ErrorGetCode() != BASS_ERROR_NOCHAN) {
            LogSampleFailure("Couldn't BASS_SampleGetChannel: %s, %s, %s\n", m_Name);
        }
        return 0;
    }
    // The counter counts channels obtained, including ones whose set-up fails below.
    PerformanceCounterManager::AddToIntCounter("Sounds Played", 1);
    LogAtLevel(3, "%s:FIRST PLAY\n", m_Name.c_str());
    // Frequency -1 is left unchanged, and the stored volume and pan may themselves be the unset
    // values that leave the channel's own.
    if (!BASS_ChannelSetAttributes(m_Channel, -1, m_Volume, m_Pan)) {
        LogSampleFailure("Couldn't BASS_ChannelSetAttributes sample: %s, %s, %s\n", m_Name);
        return 0;
    }
    if (loop && !BASS_ChannelSetFlags(m_Channel, BASS_SAMPLE_LOOP)) {
        LogSampleFailure("Couldn't BASS_ChannelSetFlags sample: %s, %s, %s\n", m_Name);
        return 0;
    }
    // true starts the channel from its beginning.
    if (!BASS_ChannelPlay(m_Channel, true)) {
        LogSampleFailure("Couldn't BASS_ChannelPlay sample: %s, %s, %s\n", m_Name);
        return 0;
    }
    return m_Channel;
}

void Sound::StopSound()
{
    // The handle only names the sound in the error message.
    std::uint32_t handle = m_Stream ? m_Stream : m_Sample;
    // BASS_SampleStop stops every channel of the sample, not only the latest.
    bool ok = m_Stream ? BASS_ChannelStop(m_Stream) : BASS_SampleStop(m_Sample);
    if (!ok) {
        int code = BASS_ErrorGetCode();
        MAKO_THROW(SoundControlException,
                   boost::str(boost::format("Couldn't stop sound, handle=%1%, %2%, %3%") % handle %
                              GetBassErrorName(code) % GetBassErrorDescription(code)));
    }
}

void Sound::SetVolume(int volume)
{
    m_Volume = volume;
    // Only a sample touches a channel; a stream stores the volume but its channel is not changed
    // here. The call's result is ignored, so a sample not yet played (channel 0) just stores the
    // value.
    if (m_Sample) {
        BASS_ChannelSetAttributes(m_Channel, -1, volume, kPanUnset);
    }
}

void Sound::SlideVolume(int volume, unsigned milliseconds)
{
    m_Volume = volume;
    if (m_Sample) {
        BASS_ChannelSlideAttributes(m_Channel, -1, volume, kPanUnset, milliseconds);
    }
}

void Sound::PanChannel(int pan)
{
    if (m_Sample) {
        // For a sample not yet played, the channel is 0 and SetChannelPan does nothing.
        SetChannelPan(m_Channel, pan);
    }
}

bool Sound::IsPlaying()
{
    // m_Channel is only set by PlaySample, so a stream always answers false.
    return m_Channel != 0 && BASS_ChannelIsActive(m_Channel) == BASS_ACTIVE_PLAYING;
}

// --- By resource name ---------------------------------------------------------------

Sound* Sound::GetSound(const std::string& name)
{
    MAKO_ASSERT_MSG(Sound::IsActive() == true,
                    "Sounds cannot be retrieved when the audio subsystem has been disabled.");
    ResourceManager* manager = GetResourceManager();
    MAKO_ASSERT(manager != 0);
    return static_cast<Sound*>(manager->AcquireOfKind(name, RESOURCE_SOUND));
}

Sound* Sound::FindSound(const std::string& name, bool load)
{
    // What the game goes on without is the resource manager's record: a damaged sound is
    // logged there, once, by the load itself; a missing one is logged here, once.
    ResourceManager* manager = GetResourceManager();
    // A name the resource manager left out returns null at once, without any new attempt or log.
    if (!manager || manager->IsLeftOut(name))
        return nullptr;
    if (!load) {
        ResourceInfo* info = manager->FindInfo(name, true);
        // dynamic_cast gives null when nothing is loaded under the name or the resource is not a
        // Sound.
        return info ? dynamic_cast<Sound*>(info->GetResource()) : nullptr;
    }
    try {
        return GetSound(name);
    } catch (const ResourceKindError& e) {
        // The warning is printed only when RecordMissing reports the name as newly recorded, which
        // keeps it to one line per name.
        if (manager->RecordMissing(name))
            Log("Warning: %s; the game plays without it\n", e.GetMessage().c_str());
    } catch (const ResourceNotFoundException&) {
        if (manager->RecordMissing(name))
            Log("Warning: the sound %s; the game plays without it\n",
                manager->WhyNotOfKind(name, RESOURCE_SOUND).c_str());
    } catch (const ResourceLoadError&) {
        // Damaged (not loaded again) or refused by the budget (tried again at the next
        // play): logged once by the resource manager.
    }
    return nullptr;
}

std::uint32_t Sound::PlaySound(const std::string& name, bool loop)
{
    // An empty name returns 0 without any lookup.
    if (!IsActive() || name.empty()) {
        return 0;
    }
    Sound* sound = FindSound(name, true);
    if (!sound)
        return 0;
    const std::uint32_t channel = sound->PlaySound(loop);
    // The listener is told of every play, including one that started nothing (channel 0).
    if (PlayListenerSlot())
        PlayListenerSlot()(name, channel, sound->GetVolume(), sound->GetPan());
    return channel;
}

void Sound::SetPlayListener(PlayListener listener)
{
    PlayListenerSlot() = std::move(listener);
}

std::uint32_t Sound::PlaySound(const char* name, bool loop)
{
    // A null C string becomes an empty name, which plays nothing and returns 0.
    return PlaySound(std::string(name ? name : ""), loop);
}

void Sound::StopSound(const std::string& name)
{
    // Only a sound that was loaded can be playing: stopping never loads one.
    if (Sound* sound = IsActive() ? FindSound(name, false) : nullptr)
        sound->StopSound();
}

void Sound::SetVolume(const std::string& name, int volume)
{
    if (Sound* sound = IsActive() ? FindSound(name, true) : nullptr)
        sound->SetVolume(volume);
}

void Sound::SlideVolume(const std::string& name, int volume, unsigned milliseconds)
{
    if (Sound* sound = IsActive() ? FindSound(name, true) : nullptr)
        sound->SlideVolume(volume, milliseconds);
}

void Sound::SetPan(const std::string& name, int pan)
{
    // Only stored; it takes effect when PlaySample next sets up a channel.
    if (Sound* sound = IsActive() ? FindSound(name, true) : nullptr)
        sound->m_Pan = pan;
}

void Sound::PanChannel(const std::string& name, int pan)
{
    if (Sound* sound = IsActive() ? FindSound(name, false) : nullptr)
        sound->PanChannel(pan);
}

bool Sound::IsPlaying(const std::string& name)
{
    Sound* sound = IsActive() ? FindSound(name, false) : nullptr;
    return sound && sound->IsPlaying();
}

// --- By channel handle ----------------------------------------------------------------

void Sound::StopChannel(std::uint32_t handle)
{
    if (handle != 0) {
        // Handle 0 is skipped without calling the audio layer.
        CheckChannelCall(BASS_ChannelStop(handle), "Couldn't stop channel, handle=%1%, %2%, %3%",
                         handle);
    }
}

std::uint32_t Sound::GetChannelFrequency(std::uint32_t handle)
{
    if (handle == 0) {
        return 0;
    }
    std::uint32_t frequency = 0;
    // Null pointers skip the volume and pan; only the frequency is read.
    bool ok = BASS_ChannelGetAttributes(handle, &frequency, nullptr, nullptr);
    CheckChannelCall(ok, "Couldn't get channel frequency, handle=%1%, %2%, %3%", handle);
    // When the channel has ended, CheckChannelCall returns without throwing and 0 is returned in
    // place of the unread frequency.
    return ok ? frequency : 0;
}

void Sound::SetChannelPan(std::uint32_t handle, int pan)
{
    if (handle != 0) {
        // Frequency and volume -1 leave those attributes as they are, so only the pan changes.
        CheckChannelCall(BASS_ChannelSetAttributes(handle, -1, -1, pan),
                         "Couldn't set channel panning, handle=%1%, %2%, %3%", handle);
    }
}

void Sound::SetChannelVolume(std::uint32_t handle, int volume)
{
    if (handle != 0) {
        CheckChannelCall(BASS_ChannelSetAttributes(handle, -1, volume, kPanUnset),
                         "Couldn't set channel volume, handle=%1%, %2%, %3%", handle);
    }
}

void Sound::SetChannelFrequency(std::uint32_t handle, int frequency)
{
    if (handle != 0) {
        // Volume -1 and kPanUnset leave those as they are, so only the frequency changes.
        CheckChannelCall(BASS_ChannelSetAttributes(handle, frequency, -1, kPanUnset),
                         "Couldn't set channel frequency, handle=%1%, %2%, %3%", handle);
    }
}
