/*
 * Checks a pack before PhysFS mounts it, then mounts it while holding a reference on the shared
 * PhysFSManager for the scanner's whole life; scanning itself is done by the manager over the
 * merged search path.
 */
#include "resources/PhysFSResourceScanner.h"

#include "core/Exception.h"
#include "core/PackUnusable.h"
#include "resources/PackArchive.h"
#include "resources/PhysFSManager.h"

#include <boost/format.hpp>
#include <physfs.h>

#include <algorithm>

namespace {

[[noreturn]] void FailMount(const std::string& path, const std::string& problem)
{
    MAKO_THROW(PackUnusable,
               boost::str(boost::format("Could not mount the resource package \"%1%\": %2%.") %
                          path % problem));
}

} // namespace

PhysFSResourceScanner::PhysFSResourceScanner(const std::string& path) : m_Path(path)
{
    // The message, the archive check and the mount all see this '/'-separated form.
    std::replace(m_Path.begin(), m_Path.end(), '\\', '/');
    // PhysFS is handed only an archive whose directory is within the bounds.
    const std::string problem = PackArchive::FindProblem(m_Path);
    if (!problem.empty())
        FailMount(m_Path, problem);
    PhysFSManager* manager = PhysFSManager::GetInstance();
    manager->AddRef();
    // A third argument of 0 puts this path in front of those mounted before.
    if (!PHYSFS_mount(m_Path.c_str(), nullptr, 0)) {
        std::string error = PhysFSManager::LastError();
        // A throwing constructor runs no destructor, so the reference taken above is given back
        // here.
        manager->DecRef();
        FailMount(m_Path, "PhysicsFS cannot open it (" + error + ")");
    }
}

PhysFSResourceScanner::~PhysFSResourceScanner()
{
    // Matches the AddRef of a constructor that succeeded.
    PhysFSManager::GetInstance()->DecRef();
}

void PhysFSResourceScanner::Scan(ResourceInfoMap& outputList)
{
    PhysFSManager::GetInstance()->PerformScan(outputList);
}

std::string PhysFSResourceScanner::GetDescription()
{
    return boost::str(boost::format("PhysicsFS resource scanner: \"%1%\"") % m_Path);
}
