// Fonts and text through fontconfig and FreeType.  Glyphs are written
// straight into the sprite's 4-bit pixels: a pixel takes the text colour
// when the glyph covers at least half of it, so no colours are mixed.
#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/sync.h"

// Like a Windows logical font, a font is only a request until text is
// measured or drawn with it: then the face is matched and opened, once.
// A run that writes no text never reads the fontconfig configuration,
// which takes longer than decoding an image.
//
// Each character's glyph is loaded (and hinted) once per font: a long list
// of labels, or clocks redrawn every pass, would otherwise load every glyph
// twice per character drawn.  The cache keeps exactly what the loads gave
// (the measuring load's advance; the drawing load's advance, position and
// the pixels it covers), so text comes out as it did without it.
struct CachedGlyph {
    uint8_t measured, drawn;  // 0 not loaded yet, 1 loaded, 2 the load failed
    int64_t measureAdvance, drawAdvance;
    int32_t left, top;  // the bitmap's corner from the pen and baseline
    uint32_t width, rows;
    std::vector<uint8_t> covered;  // rows x width, 1 where the glyph covers the pixel
};

struct TextFont {
    std::string faceName;
    int32_t pixelHeight;
    bool matched;  // the match has been tried; face is null when it failed
    FT_Face face;
    int32_t ascent, descent;
    CachedGlyph glyphs[256];  // by Windows-1252 byte
};

namespace {
// FreeType objects are not thread-safe: fonts are made on the command
// thread and drawn on the render thread, so every use of the library and
// of a face holds this lock.
Lock* FreeTypeLock() {
    static Lock* lock = NewLock();
    return lock;
}
FT_Library library = nullptr;  // made on first need, under the lock

// Windows-1252 bytes 0x80..0x9F; the other bytes are Latin-1.
const uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

FT_ULong Unicode(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// The file of the installed face nearest to the name; the default sans face
// for an empty name.
bool FindFaceFile(const char* name, std::string* file, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    const char* family = name && *name ? name : "sans-serif";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// A bitmap-only face cannot be scaled: take its strike nearest in height.
bool SetHeight(FT_Face face, int32_t pixelHeight) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) == 0) return true;
    if (face->num_fixed_sizes < 1) return false;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; i++) {
        if (abs(face->available_sizes[i].height - pixelHeight) < abs(face->available_sizes[best].height - pixelHeight)) {
            best = i;
        }
    }
    return FT_Select_Size(face, best) == 0;
}

int32_t CeilPixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }

// Ascent and descent as the Windows metrics of the face give them (they are
// meant to enclose every glyph), else as the face's general metrics.
void ReadMetrics(TextFont* font) {
    FT_Face face = font->face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && FT_IS_SCALABLE(face) && os2->usWinAscent + os2->usWinDescent > 0) {
        FT_Fixed scale = face->size->metrics.y_scale;
        font->ascent = CeilPixels(FT_MulFix(os2->usWinAscent, scale));
        font->descent = CeilPixels(FT_MulFix(os2->usWinDescent, scale));
    } else {
        font->ascent = CeilPixels(face->size->metrics.ascender);
        font->descent = CeilPixels(-face->size->metrics.descender);
    }
}

// The font's face, matched and opened on first use; false when no face
// can be had.  Called under the FreeType lock.
bool Matched(TextFont* font) {
    if (font->matched) return font->face != nullptr;
    font->matched = true;
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    std::string file;
    int index = 0;
    if (!FindFaceFile(font->faceName.c_str(), &file, &index)) return false;
    FT_Face loaded = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &loaded) != 0) return false;
    if (!SetHeight(loaded, font->pixelHeight)) {
        FT_Done_Face(loaded);
        return false;
    }
    font->face = loaded;
    ReadMetrics(font);
    return true;
}

int64_t AdvancePixels(FT_GlyphSlot slot) { return (slot->advance.x + 32) >> 6; }

bool Covered(const FT_Bitmap& bitmap, const uint8_t* row, unsigned column) {
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_GRAY: return 2u * row[column] >= static_cast<unsigned>(bitmap.num_grays - 1);
        case FT_PIXEL_MODE_MONO: return (row[column >> 3] >> (7 - (column & 7))) & 1;
        case FT_PIXEL_MODE_BGRA: return row[column * 4 + 3] >= 128;
        default: return false;
    }
}

// The pixels a rendered glyph covers, row by row.
void KeepCoverage(const FT_Bitmap& bitmap, CachedGlyph* glyph) {
    glyph->width = glyph->rows = 0;
    glyph->covered.clear();
    if (bitmap.rows == 0 || bitmap.width == 0 || !bitmap.buffer) return;  // a space
    glyph->width = bitmap.width;
    glyph->rows = bitmap.rows;
    glyph->covered.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
    const uint8_t* firstRow = bitmap.buffer;
    if (bitmap.pitch < 0) firstRow -= static_cast<int64_t>(bitmap.pitch) * (bitmap.rows - 1);
    for (unsigned r = 0; r < bitmap.rows; r++) {
        const uint8_t* source = firstRow + static_cast<int64_t>(bitmap.pitch) * r;
        for (unsigned c = 0; c < bitmap.width; c++) {
            glyph->covered[static_cast<size_t>(r) * bitmap.width + c] = Covered(bitmap, source, c) ? 1 : 0;
        }
    }
}

// The glyph of one character as measured (render false) or drawn; null
// when its load failed.
const CachedGlyph* GlyphOf(TextFont* font, char c, bool render) {
    CachedGlyph& glyph = font->glyphs[static_cast<unsigned char>(c)];
    uint8_t& state = render ? glyph.drawn : glyph.measured;
    if (state == 0) {
        FT_UInt index = FT_Get_Char_Index(font->face, Unicode(c));
        state = 2;
        if (FT_Load_Glyph(font->face, index, render ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) == 0) {
            FT_GlyphSlot slot = font->face->glyph;
            state = 1;
            if (!render) {
                glyph.measureAdvance = AdvancePixels(slot);
            } else {
                glyph.drawAdvance = AdvancePixels(slot);
                glyph.left = slot->bitmap_left;
                glyph.top = slot->bitmap_top;
                KeepCoverage(slot->bitmap, &glyph);
            }
        }
    }
    return state == 1 ? &glyph : nullptr;
}

// Sets the sprite pixels the glyph covers; (left, top) is its top-left
// corner counted from the top of the picture.
void Blit(SpriteSurface* sprite, const CachedGlyph& glyph, int64_t left, int64_t top, uint8_t colour) {
    const int64_t size = sprite->size;
    for (unsigned r = 0; r < glyph.rows; r++) {
        int64_t y = top + r;
        if (y < 0 || y >= size) continue;
        const uint8_t* source = glyph.covered.data() + static_cast<size_t>(r) * glyph.width;
        uint8_t* target = sprite->bits + (size - 1 - y) * sprite->stride;  // bottom-up
        for (unsigned c = 0; c < glyph.width; c++) {
            int64_t x = left + c;
            if (x < 0 || x >= size || !source[c]) continue;
            uint8_t& pair = target[x >> 1];
            pair = (x & 1) ? static_cast<uint8_t>((pair & 0xF0) | colour)
                           : static_cast<uint8_t>((pair & 0x0F) | (colour << 4));
        }
    }
}
}  // namespace

int32_t ScreenPixelsPerInch() { return 96; }

TextFont* CreateTextFont(const char* face, int32_t pixelHeight) {
    if (pixelHeight < 1) return nullptr;
    TextFont* font = new (std::nothrow) TextFont();
    if (!font) return nullptr;
    font->faceName = face ? face : "";
    font->pixelHeight = pixelHeight;
    return font;
}

void DeleteTextFont(TextFont* font) {
    if (!font) return;
    {
        LockGuard guard(FreeTypeLock());
        if (font->face) FT_Done_Face(font->face);
    }
    delete font;
}

bool MeasureText(TextFont* font, const char* text, TextMeasure* out) {
    if (!font || !text || !out) return false;
    LockGuard guard(FreeTypeLock());
    if (!Matched(font)) return false;
    int64_t width = 0;
    for (const char* c = text; *c; c++) {
        const CachedGlyph* glyph = GlyphOf(font, *c, false);
        if (!glyph) return false;
        width += glyph->measureAdvance;
    }
    out->ascent = font->ascent;
    out->descent = font->descent;
    out->width = static_cast<int32_t>(width);
    out->height = font->ascent + font->descent;
    return true;
}

bool DrawSpriteText(SpriteSurface* sprite, TextFont* font, int32_t x, int32_t baselineY, const char* text,
                    int32_t colourIndex) {
    if (!sprite || !sprite->bits || !font || !text || colourIndex < 0 || colourIndex > 15) return false;
    LockGuard guard(FreeTypeLock());
    if (!Matched(font)) return false;
    bool complete = true;
    int64_t pen = x;
    for (const char* c = text; *c; c++) {
        const CachedGlyph* glyph = GlyphOf(font, *c, true);
        if (!glyph) {
            complete = false;
            continue;
        }
        Blit(sprite, *glyph, pen + glyph->left, static_cast<int64_t>(baselineY) - glyph->top,
             static_cast<uint8_t>(colourIndex));
        pen += glyph->drawAdvance;
    }
    return complete;
}
