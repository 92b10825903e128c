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

#include "platform/sync.h"

// Like a Windows logical font, a font is only a request until text is
// measured or drawn with it: then the face is matched and opened, once.
// A run that writes no text never reads the fontconfig configuration,
// which takes longer than decoding an image.
struct TextFont {
    std::string faceName;
    int32_t pixelHeight;
    bool matched;  // the match has been tried; face is null when it failed
    FT_Face face;
    int32_t ascent, descent;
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

// Sets the sprite pixels the glyph covers; (left, top) is its top-left
// corner counted from the top of the picture.
void Blit(SpriteSurface* sprite, const FT_Bitmap& bitmap, int64_t left, int64_t top, uint8_t colour) {
    if (bitmap.rows == 0 || bitmap.width == 0 || !bitmap.buffer) return;  // a space
    const int64_t size = sprite->size;
    const uint8_t* firstRow = bitmap.buffer;
    if (bitmap.pitch < 0) firstRow -= static_cast<int64_t>(bitmap.pitch) * (bitmap.rows - 1);
    for (unsigned r = 0; r < bitmap.rows; r++) {
        int64_t y = top + r;
        if (y < 0 || y >= size) continue;
        const uint8_t* source = firstRow + static_cast<int64_t>(bitmap.pitch) * r;
        uint8_t* target = sprite->bits + (size - 1 - y) * sprite->stride;  // bottom-up
        for (unsigned c = 0; c < bitmap.width; c++) {
            int64_t x = left + c;
            if (x < 0 || x >= size || !Covered(bitmap, source, c)) continue;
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
    return new (std::nothrow) TextFont{face ? face : "", pixelHeight, false, nullptr, 0, 0};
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
        FT_UInt glyph = FT_Get_Char_Index(font->face, Unicode(*c));
        if (FT_Load_Glyph(font->face, glyph, FT_LOAD_DEFAULT) != 0) return false;
        width += AdvancePixels(font->face->glyph);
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
        FT_UInt glyph = FT_Get_Char_Index(font->face, Unicode(*c));
        if (FT_Load_Glyph(font->face, glyph, FT_LOAD_RENDER) != 0) {
            complete = false;
            continue;
        }
        FT_GlyphSlot slot = font->face->glyph;
        Blit(sprite, slot->bitmap, pen + slot->bitmap_left, static_cast<int64_t>(baselineY) - slot->bitmap_top,
             static_cast<uint8_t>(colourIndex));
        pen += AdvancePixels(slot);
    }
    return complete;
}
