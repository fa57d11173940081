/*
 * Draws images and filled rectangles as screen-space quads through a Direct3D 7 device owned by
 * DisplayBackendD3D. The first draw opens a scene and EndScene closes it, with m_InScene tracking
 * which is the case. BeginScene also sets the fixed blend, filter and depth state that every draw
 * relies on. Images are drawn from DividedTexture tiles, one triangle-strip quad per tile, and
 * SetShaderState or SetColorState choose the colour and alpha sources for each call. Clipping uses
 * the device viewport: SetClipRect stores the requested rectangle, ApplyClip intersects it with
 * the full viewport, and OnNewDevice applies it again after the device is replaced.
 */
#include "display/D3DImageRenderer.h"

#include "display/D3DCheck.h"
#include "display/DisplayBackendD3D.h"
#include "display/DividedTexture.h"
#include "display/Image.h"
#include "display/SurfaceManager.h"
#include "geometry/Rect.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

D3DTLVERTEX Vertex(float x, float y, D3DCOLOR color, float u, float v)
{
    // z 0 and rhw 1 make a pre-transformed vertex, drawn at exactly these screen coordinates; the
    // specular colour is 0.
    return D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, u, v};
}

} // namespace

D3DImageRenderer::~D3DImageRenderer()
{
    // An open scene is closed only while the backend still has a device.
    if (m_InScene && Device())
        Device()->EndScene();
    m_InScene = false;
}

IDirect3DDevice7* D3DImageRenderer::Device() const
{
    return m_Backend->GetDevice();
}

void D3DImageRenderer::BeginScene()
{
    HRESULT result = Device()->BeginScene();
    // After a lost surface, the backend recovers first and BeginScene is tried exactly once more.
    if (result == DDERR_SURFACELOST) {
        m_Backend->HandleDisplayModeChange();
        D3D_CHECK(Device()->BeginScene(),
                  "Post surface-lost call to IDirect3DDevice::BeginScene failed");
    } else {
        D3D_CHECK(result, "IDirect3DDevice7::BeginScene failed");
    }
    m_InScene = true;
    IDirect3DDevice7* device = Device();
    D3D_CHECK(device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE),
              "IDirect3DDevice7::SetRenderState failed");
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    // Point filtering with clamped addressing, so tile edges never sample neighbouring texels.
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRENDERSTATE_DITHERENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    // Depth is neither tested nor written; draws simply land in call order.
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
}

void D3DImageRenderer::EndScene()
{
    if (!m_InScene)
        return;
    m_InScene = false;
    D3D_CHECK(Device()->EndScene(), "IDirect3DDevice7::EndScene failed");
}

void D3DImageRenderer::SetShaderState(ShaderType shader)
{
    // A shader outside the known range changes nothing, leaving the previous state in place.
    if (shader < SHADERTYPE_COPY || shader > SHADERTYPE_BLENDCOMBINEDALPHA)
        return;
    IDirect3DDevice7* device = Device();
    // Copy draws without blending; every other shader blends by source alpha.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, shader != SHADERTYPE_COPY);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    switch (shader) {
    case SHADERTYPE_BLENDCONSTANTALPHA:
        // Alpha comes from the vertex colour alone, which DrawDividedTexture builds from the alpha
        // argument.
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        break;
    case SHADERTYPE_BLENDCOMBINEDALPHA:
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Texture alpha times vertex alpha: 128 and 128 give about 128 * 128 / 255 ≈ 64.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        break;
    default: // copy and pixel alpha
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        break;
    }
}

void D3DImageRenderer::SetColorState(int alpha)
{
    IDirect3DDevice7* device = Device();
    // Fully opaque colours skip blending; colour and alpha both come from the vertex colour.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, alpha != 255);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void D3DImageRenderer::DrawImage(Image* image, ShaderType shader, const SDL_Rect* dst,
                                 const SDL_Rect* src, int alpha, double, std::uint32_t)
{
    MAKO_ASSERT(dst != 0);
    // An empty clip draws nothing and does not even open a scene.
    if (m_ClipEmpty)
        return;
    if (!m_InScene)
        BeginScene();
    DividedTexture* texture = nullptr;
    // Destroyed when the call returns, so textures made here are never cached.
    std::unique_ptr<DividedTexture> temporary; // for images outside the surface manager
    if (SurfaceNode* node = image->GetSurfaceNode()) {
        // The texture is made as the picture is first drawn; refused, it is not drawn.
        image->TakeTextureToDraw();
        if (D3DSurface* surface = node->GetD3DSurface())
            texture = dynamic_cast<DividedTexture*>(surface->GetTexture());
    } else if (SDL_Surface* pixels = image->GetSDLSurface()) {
        temporary.reset(m_Backend->CreateDividedTexture(pixels));
        texture = temporary.get();
    }
    // An image without a texture is skipped silently.
    if (!texture)
        return;
    // The texture follows the image's colour key, which may have changed since it was made.
    if (SDL_Surface* pixels = image->GetSDLSurface())
        texture->SetColorKey((pixels->flags & SDL_SRCCOLORKEY) != 0, pixels->format->colorkey);
    // A null src means the whole texture.
    const SDL_Rect whole = MakeRect(0, 0, texture->GetWidth(), texture->GetHeight());
    DrawDividedTexture(texture, shader, *dst, src ? *src : whole, alpha);
}

void D3DImageRenderer::DrawDividedTexture(DividedTexture* texture, ShaderType shader,
                                          const SDL_Rect& dst, const SDL_Rect& src, int alpha)
{
    // A zero-size source is rejected first, so the scale divisions below never divide by zero.
    if (src.w == 0 || src.h == 0)
        return;
    SetShaderState(shader);
    IDirect3DDevice7* device = Device();
    // Keyed pixels are left out under every shader, as the software renderer leaves them.
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, texture->IsKeyed());
    const bool diffuseAlpha =
        shader == SHADERTYPE_BLENDCONSTANTALPHA || shader == SHADERTYPE_BLENDCOMBINEDALPHA;
    // Blending shaders put the alpha in the vertex colour: alpha 128 gives 0x80FFFFFF; the others
    // use opaque white, which leaves the texture's colours as they are.
    const D3DCOLOR color =
        diffuseAlpha ? (static_cast<D3DCOLOR>(alpha & 0xFF) << 24) | 0xFFFFFFu : 0xFFFFFFFFu;
    // Screen pixels per source pixel: a 100-wide source drawn 200 wide gives sx 2.
    const float sx = float(dst.w) / float(src.w);
    const float sy = float(dst.h) / float(src.h);
    // The part of src the clip can show, with a margin of more than a pixel on each side:
    // tiles outside it are passed over before the exact test below.
    SDL_Rect seen = src;
    // For tiny scales the margin would blow up, so seen stays as the whole source.
    if (m_Clipped && sx > 0.01f && sy > 0.01f) {
        // The margin grows as the scale shrinks: sx 2 gives 2 + ceil(0.5) = 3 source pixels.
        const int mx = 2 + int(std::ceil(1.0f / sx)), my = 2 + int(std::ceil(1.0f / sy));
        // The clip's left edge mapped back into source coordinates, less the margin.
        const int left = src.x + int(std::floor(float(m_ClipRect.x - dst.x) / sx)) - mx;
        const int top = src.y + int(std::floor(float(m_ClipRect.y - dst.y) / sy)) - my;
        const int right =
            src.x + int(std::ceil(float(m_ClipRect.x + m_ClipRect.w - dst.x) / sx)) + mx;
        const int bottom =
            src.y + int(std::ceil(float(m_ClipRect.y + m_ClipRect.h - dst.y) / sy)) + my;
        // Tiles lie within 16-bit coordinates: so does the range once cut to them.
        const auto cut = [](int v) { return std::clamp(v, -16000, 16000); };
        seen = MakeRect(cut(left), cut(top), std::max(0, cut(right) - cut(left)),
                        std::max(0, cut(bottom) - cut(top)));
    }
    for (const DividedTextureTile& tile : texture->GetTiles()) {
        // A coarse test in source coordinates that throws out most off-clip tiles cheaply.
        if (!RectsOverlap(tile.rect, seen))
            continue;
        // The part of the tile that lies inside src, in image coordinates.
        const int left = std::max<int>(tile.rect.x, src.x);
        const int top = std::max<int>(tile.rect.y, src.y);
        const int right = std::min<int>(tile.rect.x + tile.rect.w, src.x + src.w);
        const int bottom = std::min<int>(tile.rect.y + tile.rect.h, src.y + src.h);
        const int w = right - left, h = bottom - top;
        // Empty pieces, and pieces bigger than the tile's texture, are skipped.
        if (w <= 0 || h <= 0 || w > tile.textureWidth || h > tile.textureHeight)
            continue;
        const float x0 = float(left - src.x) * sx + float(dst.x) - 0.1f;
        const float y0 = float(top - src.y) * sy + float(dst.y) - 0.1f;
        const float x1 = x0 + float(w) * sx, y1 = y0 + float(h) * sy;
        // A tile wholly outside the clip would light no pixel: its call is saved.
        if (m_Clipped &&
            (x1 < float(m_ClipRect.x) || y1 < float(m_ClipRect.y) ||
             x0 > float(m_ClipRect.x + m_ClipRect.w) || y0 > float(m_ClipRect.y + m_ClipRect.h)))
            continue;
        // Texture coordinates are fractions of the tile's texture size, not of its rectangle: with
        // a 256-wide texture, a piece from the tile's left edge 100 wide gives uR = 100 / 256 ≈
        // 0.39.
        const float uL = float(left - tile.rect.x) / float(tile.textureWidth);
        const float tT = float(top - tile.rect.y) / float(tile.textureHeight);
        const float uR = float(left - tile.rect.x + w) / float(tile.textureWidth);
        const float tB = float(top - tile.rect.y + h) / float(tile.textureHeight);
        // The corners run top-left, bottom-left, top-right, bottom-right, so the strip makes two
        // triangles covering the quad.
        D3DTLVERTEX vertices[4] = {Vertex(x0, y0, color, uL, tT), Vertex(x0, y1, color, uL, tB),
                                   Vertex(x1, y0, color, uR, tT), Vertex(x1, y1, color, uR, tB)};
        D3D_CHECK(device->SetTexture(0, tile.texture), "IDirect3DDevice7::SetTexture failed");
        D3D_CHECK(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, vertices, 4, 0),
                  "IDirect3DDevice7::DrawPrimitive failed");
    }
    // Unbound afterwards, so later untextured draws do not pick up the last tile.
    D3D_CHECK(device->SetTexture(0, nullptr), "IDirect3DDevice7::SetTexture failed");
}

void D3DImageRenderer::DrawRect(const SDL_Rect* rect, const Color& color, bool filled)
{
    // A fully transparent colour or an empty clip draws nothing.
    if (color.a == 0 || m_ClipEmpty)
        return;
    if (!m_InScene)
        BeginScene();
    SetColorState(color.a);
    if (!filled)
        return; // outlines are lines, which this renderer does not draw
    IDirect3DDevice7* device = Device();
    D3D_CHECK(device->SetTexture(0, nullptr), "IDirect3DDevice7::SetTexture failed");
    // Packed as ARGB, with 8 bits per channel.
    const D3DCOLOR c = D3DCOLOR(color.a) << 24 | D3DCOLOR(color.r) << 16 | D3DCOLOR(color.g) << 8 |
                       D3DCOLOR(color.b);
    const float x = float(rect->x) - 0.1f, y = float(rect->y) - 0.1f;
    const float r = float(rect->x + rect->w) - 0.1f, b = float(rect->y + rect->h) - 0.1f;
    // Texture coordinates are unused, because the texture was unbound above.
    D3DTLVERTEX vertices[4] = {Vertex(x, y, c, 0, 0), Vertex(x, b, c, 0, 0), Vertex(r, y, c, 0, 0),
                               Vertex(r, b, c, 0, 0)};
    D3D_CHECK(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, vertices, 4, 0),
              "IDirect3DDevice7::DrawPrimitive failed");
}

void D3DImageRenderer::SetClipRect(const SDL_Rect* rect)
{
    // Cleared first; ApplyClip sets it again when the new clip turns out empty.
    m_ClipEmpty = false;
    // Clearing a clip that was never set has nothing to undo.
    if (!rect && !m_Clipped)
        return;
    IDirect3DDevice7* device = Device();
    // The full viewport is saved only on the change from unclipped to clipped, so a clip set over
    // another clip still remembers the real full viewport.
    if (device && !m_Clipped)
        D3D_CHECK(device->GetViewport(&m_FullViewport), "IDirect3DDevice7::GetViewport failed");
    m_Clipped = rect != nullptr;
    if (rect)
        m_Asked = *rect;
    // Without a device the rectangle is only stored; OnNewDevice applies it later.
    if (device)
        ApplyClip();
}

void D3DImageRenderer::OnNewDevice()
{
    // A new device has no open scene.
    m_InScene = false;
    IDirect3DDevice7* device = Device();
    // Unclipped, the new device keeps its own full viewport.
    if (!device || !m_Clipped)
        return;
    // The full viewport is read again, since the new device may differ from the old one.
    D3D_CHECK(device->GetViewport(&m_FullViewport), "IDirect3DDevice7::GetViewport failed");
    ApplyClip();
}

void D3DImageRenderer::ApplyClip()
{
    // Unclipped, the saved full viewport is put back unchanged.
    D3DVIEWPORT7 viewport = m_FullViewport;
    m_ClipEmpty = false;
    if (m_Clipped) {
        const SDL_Rect full = MakeRect(int(m_FullViewport.dwX), int(m_FullViewport.dwY),
                                       int(m_FullViewport.dwWidth), int(m_FullViewport.dwHeight));
        // The requested clip is cut to the full viewport before it is used.
        m_ClipRect = IntersectRects(m_Asked, full);
        // A viewport cannot be empty: drawing stops instead.
        m_ClipEmpty = m_ClipRect.w == 0;
        if (!m_ClipEmpty)
            viewport =
                D3DVIEWPORT7{DWORD(m_ClipRect.x), DWORD(m_ClipRect.y),   DWORD(m_ClipRect.w),
                             DWORD(m_ClipRect.h), m_FullViewport.dvMinZ, m_FullViewport.dvMaxZ};
    }
    // An empty clip leaves the full viewport set while m_ClipEmpty blocks every draw.
    D3D_CHECK(Device()->SetViewport(&viewport), "IDirect3DDevice7::SetViewport failed");
}
