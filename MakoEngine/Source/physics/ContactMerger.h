#pragma once
// The first part of a sub-step's contact pass: the contacts the collision pass found, as
// records, are merged and snapped before any becomes a joint (World::ProcessContacts).
//
// Merging. Contacts of the same pair of geometries at the same place with nearly equal
// normals (or with opposite normals) are one contact: the first keeps the deeper depth and
// the others are dropped. Snapping. Two contacts of different pairs that share a geometry,
// lie near each other and both push (both become joints) have their normals snapped to a
// common edge of the structures they do not share, so a body meeting two bricks where they
// join is turned by their common face, not by a corner between them.
//
// The outcome is that of visiting, for each record, every record after it, in order; only
// those that can merge or snap are visited, so the cost is the records and, for each
// geometry, the square of the pushing records on it. Contacts that push nothing (balls that
// pass through each other, heaped in a corner, make one for every two of them) are never
// snapped and cost nothing more. The working lists are kept between calls for their storage.
#include "physics/ContactRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ContactMerger
{
public:
    // Merges and snaps the records in place, keeping the order of those left.
    void Merge(std::vector<ContactRecord>& contacts);

private:
    // Lists what Merge visits: the records of each pair, and under each geometry the records
    // whose other geometry has edges (m_Links and the slots).
    void Link(const std::vector<ContactRecord>& contacts);
    static void SnapPair(ContactRecord& A, ContactRecord& B, const double normalA[2]);

    // Each geometry of the records has a slot (PhysicsGeom::m_ContactSlot); a record is listed
    // under each of its geometries whose other geometry has edges, in the records' order.
    struct Links
    {
        std::size_t slot[2];      // the slots of geom1 and geom2
        bool listed[2];           // listed under geom1, geom2
        std::size_t place[2];     // where in those lists
        std::size_t samePairNext; // the next record of the same pair, or none
    };
    std::uint64_t m_Pass = 0; // marks the geometries given a slot in this call
    std::vector<Links> m_Links;
    std::vector<std::size_t> m_SlotStart; // slot s's listed records: [start[s], start[s + 1])
    std::vector<std::size_t> m_SlotRecords;
    std::vector<std::size_t> m_PairStart; // the records whose lower slot is s
    std::vector<std::size_t> m_PairRecords;
    std::vector<std::size_t> m_SlotFill;
    std::vector<std::size_t> m_SlotMark; // per slot: the lower slot last seen with it + 1
    std::vector<std::size_t> m_SlotLast; // and the record it was last seen in
    std::vector<char> m_Removed;
};
