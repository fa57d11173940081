#include "physics/ContactMerger.h"

#include "physics/CollisionOwner.h"
#include "physics/PhysicsGeom.h"
#include "physics/Vector2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Contacts of the same pair closer than this (per axis) with nearly equal normals are
// one contact.
constexpr double kDuplicateDistance = 1.0;
constexpr double kDuplicateNormalDistance = 0.01;
// Contacts of different pairs closer than this (per axis) are neighbours whose normals
// are snapped to a common edge.
constexpr double kNeighbourDistance = 4.0;
constexpr double kSnapDot = 0.9;

bool SamePair(const ContactRecord& a, const ContactRecord& b)
{
    return (a.geom1 == b.geom1 && a.geom2 == b.geom2) || (a.geom1 == b.geom2 && a.geom2 == b.geom1);
}

bool IsDuplicate(const ContactRecord& a, const ContactRecord& b)
{
    const dReal* pa = a.data.position;
    const dReal* pb = b.data.position;
    const dReal* na = a.data.normal;
    const dReal* nb = b.data.normal;
    const bool samePlace = std::fabs(pa[0] - pb[0]) < kDuplicateDistance &&
                           std::fabs(pa[1] - pb[1]) < kDuplicateDistance &&
                           std::hypot(na[0] - nb[0], na[1] - nb[1]) < kDuplicateNormalDistance;
    const bool opposite = std::hypot(na[0] + nb[0], na[1] + nb[1]) < kDuplicateNormalDistance;
    return samePlace || opposite;
}

} // namespace

// Pass 1: for each record A and each record B after it, a B of the same pair at the
// same place (or with the opposite normal) is dropped, A keeping the deeper depth; a B
// of another pair near A, when both push (both become joints), has both normals snapped
// to a common edge of the structures the two contacts do not share. Only a B of the same
// pair, or one that pushes and shares a geometry with A where the geometries they do not
// share both have edges, can do either: those alone are visited, in the same order
// (Link lists them), so the outcome is that of visiting every B. A record dropped
// is marked, and the list compacted at the end. The pass costs the records and, for each
// geometry, the square of the pushing records on it, which bodies that push each other
// apart keep few: balls that pass through each other, heaped in a corner, make a record
// for every two of them, and none of those is snapped.
void ContactMerger::Merge(std::vector<ContactRecord>& contacts)
{
    const std::size_t count = contacts.size();
    if (count < 2)
        return;
    Link(contacts);
    m_Removed.assign(count, 0);
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    for (std::size_t a = 0; a < count; ++a) {
        if (m_Removed[a])
            continue;
        const double normalA[2] = {contacts[a].data.normal[0], contacts[a].data.normal[1]};
        // Three rising lists of later records, merged: those listed beside A under either
        // of its geometries, and those of its pair.
        const Links& links = m_Links[a];
        std::size_t at[2], end[2];
        for (int side = 0; side < 2; ++side) {
            const std::size_t slot = links.slot[side];
            at[side] = links.listed[side] ? links.place[side] + 1 : 0;
            end[side] = links.listed[side] ? m_SlotStart[slot + 1] : 0;
        }
        std::size_t same = links.samePairNext;
        for (;;) {
            std::size_t b = same;
            for (int side = 0; side < 2; ++side)
                if (at[side] < end[side])
                    b = std::min(b, m_SlotRecords[at[side]]);
            if (b == kNone)
                break;
            for (int side = 0; side < 2; ++side)
                if (at[side] < end[side] && m_SlotRecords[at[side]] == b)
                    ++at[side];
            if (same == b)
                same = m_Links[b].samePairNext;
            if (m_Removed[b])
                continue;
            ContactRecord& A = contacts[a];
            ContactRecord& B = contacts[b];
            if (SamePair(A, B)) {
                if (IsDuplicate(A, B)) {
                    A.data.depth = std::max(A.data.depth, B.data.depth);
                    m_Removed[b] = 1;
                }
            } else if (std::fabs(A.data.position[0] - B.data.position[0]) < kNeighbourDistance &&
                       std::fabs(A.data.position[1] - B.data.position[1]) < kNeighbourDistance) {
                SnapPair(A, B, normalA);
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!m_Removed[i]) {
            if (kept != i)
                contacts[kept] = contacts[i];
            ++kept;
        }
    contacts.resize(kept);
}

// Gives each geometry of the records a slot, lists under each slot, in the records' order,
// the records that may be snapped there (they push, their other geometry has edges and their
// position is finite: a position that is not finite is near nothing), and chains the records of
// each pair (grouped by the pair's lower slot, each group marking the higher slots it meets). Every
// step is linear in the records.
void ContactMerger::Link(const std::vector<ContactRecord>& contacts)
{
    const std::size_t count = contacts.size();
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    ++m_Pass;
    std::size_t slots = 0;
    const auto slotOf = [this, &slots](PhysicsGeom* geom) {
        if (geom->m_ContactPass != m_Pass) {
            geom->m_ContactPass = m_Pass;
            geom->m_ContactSlot = slots++;
        }
        return geom->m_ContactSlot;
    };
    const auto hasEdges = [](const PhysicsGeom* geom) {
        const CollisionOwner* owner = geom->GetOwner();
        return owner && owner->GetNumEdges() > 0;
    };
    m_Links.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ContactRecord& record = contacts[i];
        Links& links = m_Links[i];
        links.slot[0] = slotOf(record.geom1);
        links.slot[1] = slotOf(record.geom2);
        const bool finite =
            std::isfinite(record.data.position[0]) && std::isfinite(record.data.position[1]);
        // A contact that pushes nothing (one geometry lets the other through) neither bends
        // another's normal nor is bent: only contacts that become joints are snapped.
        links.listed[0] = finite && record.data.physical && hasEdges(record.geom2);
        links.listed[1] = finite && record.data.physical && hasEdges(record.geom1);
        links.samePairNext = kNone;
    }

    // The lists under each slot, and the records by their pair's lower slot.
    m_SlotStart.assign(slots + 1, 0);
    m_PairStart.assign(slots + 1, 0);
    for (const Links& links : m_Links) {
        for (int side = 0; side < 2; ++side)
            if (links.listed[side])
                ++m_SlotStart[links.slot[side] + 1];
        ++m_PairStart[std::min(links.slot[0], links.slot[1]) + 1];
    }
    for (std::size_t s = 0; s < slots; ++s) {
        m_SlotStart[s + 1] += m_SlotStart[s];
        m_PairStart[s + 1] += m_PairStart[s];
    }
    m_SlotRecords.resize(m_SlotStart[slots]);
    m_SlotFill.assign(m_SlotStart.begin(), m_SlotStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Links& links = m_Links[i];
        for (int side = 0; side < 2; ++side)
            if (links.listed[side]) {
                links.place[side] = m_SlotFill[links.slot[side]]++;
                m_SlotRecords[links.place[side]] = i;
            }
    }
    m_PairRecords.resize(count);
    m_SlotFill.assign(m_PairStart.begin(), m_PairStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const Links& links = m_Links[i];
        m_PairRecords[m_SlotFill[std::min(links.slot[0], links.slot[1])]++] = i;
    }

    // Records of the same pair: within a lower slot's group, a higher slot met twice.
    m_SlotMark.assign(slots, 0);
    m_SlotLast.resize(slots);
    for (std::size_t low = 0; low < slots; ++low)
        for (std::size_t k = m_PairStart[low]; k < m_PairStart[low + 1]; ++k) {
            const std::size_t i = m_PairRecords[k];
            const Links& links = m_Links[i];
            const std::size_t high = std::max(links.slot[0], links.slot[1]);
            if (m_SlotMark[high] == low + 1)
                m_Links[m_SlotLast[high]].samePairNext = i;
            m_SlotMark[high] = low + 1;
            m_SlotLast[high] = i;
        }
}

// Normals are compared and set as seen from the geometry each contact does not share
// with the other (pointing out of it): a record's normal points towards its geom1, so it
// is reversed where that geometry is the record's geom1.
void ContactMerger::SnapPair(ContactRecord& A, ContactRecord& B, const double normalA[2])
{
    PhysicsGeom* otherA;
    PhysicsGeom* otherB;
    if (A.geom1 == B.geom1) {
        otherA = A.geom2;
        otherB = B.geom2;
    } else if (A.geom1 == B.geom2) {
        otherA = A.geom2;
        otherB = B.geom1;
    } else if (A.geom2 == B.geom1) {
        otherA = A.geom1;
        otherB = B.geom2;
    } else if (A.geom2 == B.geom2) {
        otherA = A.geom1;
        otherB = B.geom1;
    } else {
        return;
    }
    const CollisionOwner* ownerA = otherA->GetOwner();
    const CollisionOwner* ownerB = otherB->GetOwner();
    if (!ownerA || !ownerB || ownerA->GetNumEdges() <= 0 || ownerB->GetNumEdges() <= 0)
        return;

    const double signA = otherA == A.geom2 ? 1.0 : -1.0;
    const double signB = otherB == B.geom2 ? 1.0 : -1.0;
    const Vector2D outA(signA * normalA[0], signA * normalA[1]);
    const Vector2D outB(signB * B.data.normal[0], signB * B.data.normal[1]);
    const double mx = 0.5 * (A.data.position[0] + B.data.position[0]);
    const double my = 0.5 * (A.data.position[1] + B.data.position[1]);

    bool markedA = false;
    bool markedB = false;
    Vector2D snappedA, snappedB;
    for (const CollisionOwner* owner : {ownerA, ownerB}) {
        const int edges = std::min(owner->GetNumEdges(), 64);
        for (int i = 0; i < edges; ++i) {
            const Vector2D n = owner->NormalAtEdge(EdgeMask(1) << i, mx, my);
            if (outA.Dot(n) > kSnapDot) {
                snappedA = n;
                markedA = true;
            }
            if (outB.Dot(n) > kSnapDot) {
                snappedB = n;
                markedB = true;
            }
        }
    }
    if (markedA && !markedB)
        snappedB = snappedA;
    else if (markedB && !markedA)
        snappedA = snappedB;
    if (markedA || markedB) {
        A.data.normal[0] = signA * snappedA.x;
        A.data.normal[1] = signA * snappedA.y;
        B.data.normal[0] = signB * snappedB.x;
        B.data.normal[1] = signB * snappedB.y;
    }
}
