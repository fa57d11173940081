#pragma once
// Base of every loaded resource: images, sounds, music segments and Lua tables. A
// resource is made by a loader (or, for tables, by a script assignment to `Resources`),
// owned by its ResourceInfo and kept until the resource manager is destroyed or lets go of
// it (ResourceManager: loaded on demand, or cached and not in use when the budget is full).

class Resource
{
public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    // The bytes the resource holds (its pixels, samples, a song's events, a font file's bytes),
    // whoever allocated them. The resource manager charges the budget of what the game holds
    // (MemoryBudget) this much for a resource it loads, less what the primitives the load ran
    // took themselves (a picture's surfaces, a sound's samples), and gives it back when it
    // lets the resource go; so a kind is counted by this report alone. A table resource's
    // table lives in the Lua heap, which the heap's allocator counts.
    virtual int CalcMemoryUsage() = 0;

    // What letting go of the resource now would give back to the budget, in bytes, what the
    // resource manager charged for it included: 0 while something uses it (a picture that
    // images share, a sound or a song that plays, a font file an open font reads) and for a
    // resource that holds nothing. The resource manager lets go of cached resources that give
    // something back when the budget is full.
    virtual long long ReleasableBytes() { return 0; }
};
