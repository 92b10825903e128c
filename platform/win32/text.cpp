// Fonts and text through GDI.  Texts are passed to the ANSI entry points
// unchanged: they are in the system's ANSI code page.
#include "platform/text.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "core/palette.h"

struct TextFont {
    HFONT handle;
};

namespace {
int TextLength(const char* text) { return static_cast<int>(strlen(text)); }
}  // namespace

int32_t ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 96;
    int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return perInch > 0 ? perInch : 96;
}

TextFont* CreateTextFont(const char* face, int32_t pixelHeight) {
    LOGFONTA request = {};
    request.lfHeight = -pixelHeight;  // negative: the character height, not the cell's
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfOutPrecision = OUT_DEFAULT_PRECIS;
    request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    request.lfQuality = DEFAULT_QUALITY;
    request.lfPitchAndFamily = VARIABLE_PITCH;
    if (face) {
        strncpy(request.lfFaceName, face, LF_FACESIZE - 1);
        request.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    HFONT handle = CreateFontIndirectA(&request);
    if (!handle) return nullptr;
    TextFont* font = new (std::nothrow) TextFont{handle};
    if (!font) DeleteObject(handle);
    return font;
}

void DeleteTextFont(TextFont* font) {
    if (!font) return;
    DeleteObject(font->handle);
    delete font;
}

bool MeasureText(TextFont* font, const char* text, TextMeasure* out) {
    if (!font || !text || !out) return false;
    // Any memory context measures as the sprite's does: both are the screen's.
    HDC context = CreateCompatibleDC(nullptr);
    if (!context) return false;
    HGDIOBJ previous = SelectObject(context, font->handle);
    TEXTMETRICA metrics;
    SIZE extent;
    bool done = previous && GetTextMetricsA(context, &metrics) &&
                GetTextExtentPoint32A(context, text, TextLength(text), &extent);
    if (previous) SelectObject(context, previous);
    DeleteDC(context);
    if (!done) return false;
    out->ascent = metrics.tmAscent;
    out->descent = metrics.tmDescent;
    out->width = extent.cx;
    out->height = extent.cy;
    return true;
}

bool DrawSpriteText(SpriteSurface* sprite, TextFont* font, int32_t x, int32_t baselineY, const char* text,
                    int32_t colourIndex) {
    if (!sprite || !sprite->context || !font || !text || colourIndex < 0 || colourIndex > 15) return false;
    HDC context = static_cast<HDC>(sprite->context);
    HGDIOBJ previous = SelectObject(context, font->handle);
    if (!previous) return false;
    const PaletteEntry& colour = Palette[colourIndex];
    SetTextColor(context, RGB(colour.red, colour.green, colour.blue));
    SetTextAlign(context, TA_BASELINE | TA_LEFT);
    SetBkMode(context, TRANSPARENT);
    bool written = TextOutA(context, x, baselineY, text, TextLength(text)) != 0;
    // The font must not stay selected: it could not be deleted at the end.
    SelectObject(context, previous);
    return written;
}
