/*
 * Wraps one music-layer segment as a resource. It holds the segment shared and the performance
 * only weakly, so each call first locks the performance and returns ERR_NOT_INITIALIZED when
 * either is gone. Play downloads the segment to the performance the first time, and the destructor
 * unloads it only after a successful download. Part ranges come from a Lua table given after
 * construction. GetSegment is the by-name entry point, turning load and kind errors into null so
 * the game plays on without the song.
 */
#include "sound/MusicSegment.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceType.h"
#include "sound/Sound.h"

namespace {

// The format takes three "%s", filled with the segment's name and then the result's name and
// description.
void LogMusicFailure(int level, const char* format, const std::string& name, dmusic::Result r)
{
    LogAtLevel(level, format, name.c_str(), dmusic::ResultName(r), dmusic::ResultDescription(r));
}

} // namespace

MusicSegment::MusicSegment(const std::string& name,
                           const std::shared_ptr<dmusic::Performance>& performance,
                           const std::shared_ptr<dmusic::Segment>& segment)
    : m_Name(name), m_Segment(segment), m_Performance(performance)
{
}

MusicSegment::~MusicSegment()
{
    // The performance may already be destroyed, and the segment is unloaded only if it was
    // downloaded, so a failed or skipped download never leads to an unload call.
    std::shared_ptr<dmusic::Performance> performance = m_Performance.lock();
    if (m_Segment && m_Downloaded && performance) {
        dmusic::Result result = m_Segment->Unload(*performance);
        if (dmusic::Failed(result)) {
            LogMusicFailure(1, "MusicSegment: GUID_Unload %s FAILED\n>>>>>>%s\n>>>>>>%s\n", m_Name,
                            result);
        }
    }
}

int MusicSegment::CalcMemoryUsage()
{
    if (!m_Segment)
        return 0;
    // The segment object's own size plus the bytes its MIDI file holds; the long count is cast
    // down to int.
    return static_cast<int>(sizeof(dmusic::Segment) + m_Segment->GetMidiFile().HeldBytes());
}

long long MusicSegment::ReleasableBytes()
{
    // Reports bytes only when this object is the sole owner of the segment and its file is not in
    // use, so that freeing it would actually release them.
    if (!m_Segment || m_Segment.use_count() > 1 || m_Segment->IsFileInUse())
        return 0;
    return CalcMemoryUsage();
}

dmusic::Result MusicSegment::Download()
{
    std::shared_ptr<dmusic::Performance> performance = m_Performance.lock();
    if (!m_Segment || !performance) {
        return dmusic::ERR_NOT_INITIALIZED;
    }
    LogAtLevel(3, "MusicSegment::Download %s\n", m_Name.c_str());
    dmusic::Result result = m_Segment->Download(*performance);
    if (dmusic::Succeeded(result)) {
        // The flag is set only on success: a failed download is tried again by the next Play, and
        // the destructor leaves it alone.
        m_Downloaded = true;
    } else {
        LogMusicFailure(3, "MusicSegment::Could Not Download %s\n>>>>>>%s\n>>>>>>%s\n", m_Name,
                        result);
    }
    return result;
}

dmusic::Result MusicSegment::Play(std::uint32_t flags)
{
    std::shared_ptr<dmusic::Performance> performance = m_Performance.lock();
    if (!m_Segment || !performance) {
        return dmusic::ERR_NOT_INITIALIZED;
    }
    if (!m_Downloaded) {
        // Download's result is not checked: its failure is logged at level 3 and the play is
        // attempted anyway, its own failure logged at level 1.
        Download();
    }
    LogAtLevel(3, "MusicSegment::Play %s\n", m_Name.c_str());
    dmusic::Result result = performance->PlaySegment(*m_Segment, flags);
    if (dmusic::Failed(result)) {
        LogMusicFailure(1, "MusicSegment::Play - Couldn't Play%s\n>>>>>>%s\n>>>>>>%s\n", m_Name,
                        result);
    }
    return result;
}

dmusic::Result MusicSegment::SetRepeats(std::int32_t count)
{
    // These setters just forward to the segment, answering ERR_NOT_INITIALIZED while there is
    // none.
    return m_Segment ? m_Segment->SetRepeats(count) : dmusic::ERR_NOT_INITIALIZED;
}

dmusic::Result MusicSegment::SetStartPoint(dmusic::MusicTime start)
{
    return m_Segment ? m_Segment->SetStartPoint(start) : dmusic::ERR_NOT_INITIALIZED;
}

dmusic::Result MusicSegment::SetLoopPoints(dmusic::MusicTime start, dmusic::MusicTime end)
{
    return m_Segment ? m_Segment->SetLoopPoints(start, end) : dmusic::ERR_NOT_INITIALIZED;
}

bool MusicSegment::HasPart(const std::string& part) const
{
    if (!m_Parts.IsTable()) {
        return false;
    }
    LuaPlus::LuaObject range = m_Parts[part];
    // Lua tables index from 1, so an entry such as {5, 4} counts as a part; a missing entry, a
    // non-table or a non-number in either slot does not.
    return range.IsTable() && range[1].IsNumber() && range[2].IsNumber();
}

void MusicSegment::GetPartRange(const std::string& part, int& firstMeasure, int& numMeasures) const
{
    // Outputs are zeroed first so a caller always gets a defined (0, 0) for an undescribed part.
    firstMeasure = 0;
    numMeasures = 0;
    if (HasPart(part)) {
        LuaPlus::LuaObject range = m_Parts[part];
        // GetInteger truncates, so {5, 4} gives first measure 5 and 4 measures.
        firstMeasure = range[1].GetInteger();
        numMeasures = range[2].GetInteger();
    }
}

MusicSegment* MusicSegment::GetSegment(const std::string& name)
{
    // Inactive music returns null before the assertion, so the assertion is only checked while
    // music is active.
    if (!Sound::IsMusicActive()) {
        return nullptr;
    }
    MAKO_ASSERT_MSG(Sound::IsActive() == true,
                    "Music cannot be retrieved when the DirectMusic subsystem has been disabled.");
    // A song that cannot be loaded is left out as a missing one is: the game plays on
    // without it. The resource manager logs it once and never tries it again. A name of
    // anything but a song (a script, a sound, a picture) is no song: named and left out.
    try {
        return static_cast<MusicSegment*>(
            GetResourceManager()->AcquireOfKind(name, RESOURCE_MUSIC));
    } catch (const ResourceLoadError&) {
        // Already logged once by the resource manager, which also keeps from trying the file
        // again.
        return nullptr;
    } catch (const ResourceKindError& e) {
        Log("Warning: %s; the game plays without it\n", e.GetMessage().c_str());
        return nullptr;
    }
}
