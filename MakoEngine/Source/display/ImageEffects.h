#pragma once
// New images made from existing ones: scaled copies, right-angle rotations by exact pixel
// copy and arbitrary rotations of one frame of a sprite sheet. Each result keeps the
// source's blending flags and a metadata table of its own, rewritten to describe the new
// picture. The caller owns the result; SDL_gfx failures raise ImageException.
class Image;

namespace ImageEffects {

// Scales by factor on both axes (1.0 gives a clone). smooth selects anti-aliasing.
Image* ZoomImage(Image* image, double factor, bool smooth);
// Scales each axis by its own factor. Frames keep their count and layout (scaled size and
// row gap); metadata width, height and gap_y are scaled with them.
Image* ZoomImageXY(Image* image, double factorX, double factorY, bool smooth);
// Turns the picture by a multiple of 90 degrees (positive turns counter-clockwise on
// screen). The result has one frame and no metadata; other angles fail.
Image* RotateImageRightAngle(Image* image, int angle);
// Turns one frame (frame -1: the whole image) by degrees. Right angles are exact pixel
// copies; others go through SDL_gfx. The result's metadata describes a single frame of
// the new size.
Image* RotateImage(Image* image, double degrees, int frame, bool smooth);

// Shared copies, for pictures that are only drawn (a blast's fireball, a ball at its size, a
// bolt): a zoomed or turned copy of one picture's pixels at one size is made once and every
// caller asking for the same (the same pixels, frames and look, the same factors or angle
// and frame, the same smoothing) gets a reference to it. The caller owns the reference and
// may set its alpha, frame and place, never its pixels, which are every sharer's. The copy
// is charged to the budget once, as it is made (a refusal is BudgetExceeded, as for the
// copies above), and let go once no reference uses it: at ReleaseUnusedSharedCopies, or
// before a new copy that would not fit.
Image* SharedZoom(Image* image, double factorX, double factorY, bool smooth);
Image* SharedTurn(Image* image, double degrees, int frame, bool smooth);
// Lets go of every shared copy no reference uses; the bytes given back. The game's
// controller calls it at the end of each pass of play.
long long ReleaseUnusedSharedCopies();
// Shared copies alive now, used or not (diagnostics).
int CountSharedCopies();

} // namespace ImageEffects
