#pragma once
// The pack lacks something the game cannot go on without (not one of its fonts can be
// used; it cannot be mounted: missing, damaged, its archive past what a pack may list): told
// in one sentence, status 1, no crash report (core/CannotStart).
#include "core/CannotStart.h"

class PackUnusable : public CannotStart
{
public:
    using CannotStart::CannotStart;
};
