#pragma once
// What the machine or the pack does not give and the game cannot start or go on without (not
// one of the pack's fonts can be used: PackUnusable; no display can be opened in any mode:
// DisplayUnavailable). It is no mistake of the program's: the program entry says the
// exception's one sentence on standard error and ends with status 1, without a crash report.
#include "core/Exception.h"

MAKO_DECLARE_EXCEPTION(CannotStart);
